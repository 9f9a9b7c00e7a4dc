// mugloo: the program.
#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    return app::Run(*options);
}

// mugloo: the program.
#include "app/App.h"
#include "app/Options.h"
#ifdef __EMSCRIPTEN__
#include "app/WebMain.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    return app::RunWeb(argc, argv);
#else
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    // No options means the program ends here, with the status that ParseOptions left in exitCode.
    if (!options) return exitCode;
    return app::Run(*options);
#endif
}

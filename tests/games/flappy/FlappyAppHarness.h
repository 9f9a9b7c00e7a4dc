#pragma once
// The whole app in-process (see tests/app/AppHarness.h), as `mugloo --headless --size WxH`
// builds it, with the flappy game's class-wide score back at 0 before and after. A run here
// and a run of the program with the same script repeat each other frame for frame.
#include "games/flappy/GameManagerFlappy.h"
#include "tests/app/AppHarness.h"

namespace mugloo_test {

class FlappyAppHarness : public AppHarness {
public:
    FlappyAppHarness(const std::filesystem::path& dataDir, int width, int height)
        : AppHarness(dataDir, width, height) {
        flappy::GameManagerFlappy::score = 0;
    }
    ~FlappyAppHarness() { flappy::GameManagerFlappy::score = 0; }
    app::ScriptResult Run(const std::string& script) { return AppHarness::Run(script, "flappy"); }
};

}  // namespace mugloo_test

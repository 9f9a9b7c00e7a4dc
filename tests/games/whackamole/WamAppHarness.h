#pragma once
// The whole app in-process (see tests/app/AppHarness.h), with the moles' class-wide controller
// reference cleared before and after and the time scale back at 1 afterwards.
#include "engine/Time.h"
#include "games/whackamole/WAMMole.h"
#include "tests/app/AppHarness.h"

namespace mugloo_test {

class WamAppHarness : public AppHarness {
  public:
    explicit WamAppHarness(const std::filesystem::path& dataDir, int width = 540, int height = 960)
        : AppHarness(dataDir, width, height) {
        whackamole::WAMMole::gameController = {};
    }
    ~WamAppHarness() {
        whackamole::WAMMole::gameController = {};
        engine::Time::SetTimeScale(1);
    }
    app::ScriptResult Run(const std::string& script) { return AppHarness::Run(script, "wam"); }
};

}  // namespace mugloo_test

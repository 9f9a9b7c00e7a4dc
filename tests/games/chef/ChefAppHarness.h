#pragma once
// The whole app in-process (see tests/app/AppHarness.h), with the chef game's class-wide score
// back at 0 before and after.
#include "games/chef/GameManager.h"
#include "tests/app/AppHarness.h"

namespace mugloo_test {

class ChefAppHarness : public AppHarness {
public:
    explicit ChefAppHarness(const std::filesystem::path& dataDir, int width = 540, int height = 960)
        : AppHarness(dataDir, width, height) {
        chef::GameManager::score = 0;
    }
    ~ChefAppHarness() { chef::GameManager::score = 0; }
    app::ScriptResult Run(const std::string& script) { return AppHarness::Run(script, "chef"); }
};

}  // namespace mugloo_test

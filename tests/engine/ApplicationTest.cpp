#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"

using engine::Application;
namespace fs = std::filesystem;

// Paths under the data folder go into the save file: a relative folder would leave them
// pointing elsewhere once the app is started from another folder.
TEST(ApplicationTest, ADataDirectoryIsMadeAbsoluteWhenItIsSet) {
    const fs::path base = mugloo_test::TempRoot() / "mugloo-app-datadir";
    fs::remove_all(base);
    fs::create_directories(base / "run");
    const fs::path before = fs::current_path();
    fs::current_path(base / "run");
    struct Case {
        std::string given;
        fs::path expected;
    };
    for (const Case& c :
         {Case{"rel", base / "run/rel"}, Case{"./a/../b/", base / "run/b"},
          Case{"../up", base / "up"}, Case{(base / "abs").string(), base / "abs"}}) {
        Application::SetDataDirectory(c.given);
        EXPECT_EQ(Application::persistentDataPath(), c.expected.string()) << c.given;
        EXPECT_EQ(Application::preferencesPath(), (c.expected / "prefs.json").string()) << c.given;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.given;
    }
    Application::SetDataDirectory("");
    fs::current_path(before);
    fs::remove_all(base);
}

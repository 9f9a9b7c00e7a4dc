// A first session on the home screen, played headless as a script: the consent gate, the home
// screen, character creation and back, then the character panel.
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "engine/render/Bitmap.h"
#include "tests/app/AppHarness.h"

namespace fs = std::filesystem;

TEST(HomeFlowTest, PreloadHomeCreateCharacterBackAndMyCharacters) {
    const fs::path dir = mugloo_test::TempRoot() / "mugloo-home-flow";
    mugloo_test::AppHarness app(dir);
    const std::string d = dir.string();
    // The script runs one command per line, in order. The pauses after presses let a scene or
    // panel change settle before the next command, and the dumps and shots record the state at
    // that point for the checks below.
    ASSERT_TRUE(
        app.Play("frames 3\n"
                 "select ageDropdown 21\n"
                 "frames 3\n"
                 "press gdprClickYes\n"
                 "wait 1\n"
                 "shot " +
                 d +
                 "/home.png\n"
                 "dump " +
                 d +
                 "/home.json\n"
                 "press ClickCreateCharacter\n"
                 "frames 3\n"
                 "dump " +
                 d +
                 "/create.json\n"
                 "press CloseButtonClicked\n"
                 "frames 3\n"
                 "press ClickMyCharacters\n"
                 "frames 3\n"
                 "shot " +
                 d +
                 "/characters.png\n"
                 "dump " +
                 d + "/characters.json\n"));

    const auto home = app.Json(d + "/home.json");
    EXPECT_EQ(home["scene"], "HomeScene");
    EXPECT_EQ(home["prefs"]["age"], 21);
    EXPECT_TRUE(mugloo_test::AppHarness::ActiveIn(home, "Canvas/InfoFirstPlayIcon"))
        << "a first run has no character: the hint shows";
    EXPECT_FALSE(mugloo_test::AppHarness::ActiveIn(home, "GameSelectCanvas/GameSelect"));
    EXPECT_EQ(app.Json(d + "/create.json")["scene"], "CreateCharacterScene");
    const auto chars = app.Json(d + "/characters.json");
    EXPECT_EQ(chars["scene"], "HomeScene");
    bool menuShown = false;
    // Looks for at least one active object beneath PlayerSelectCanvas. rfind with position 0
    // matches only at the start of the path, so the same name deeper in another path does not
    // count.
    for (const auto& o : chars["objects"])
        menuShown |=
            o["path"].get<std::string>().rfind("PlayerSelectCanvas/", 0) == 0 && o["active"];
    EXPECT_TRUE(menuShown) << "My characters opens the character panel";

    // The home screen is drawn: the yellow Play button sits just below the middle.
    auto shot = engine::Bitmap::Load(d + "/home.png");
    ASSERT_TRUE(shot);
    // The pixel offset below is worked out for exactly this size.
    ASSERT_EQ(shot->width, 540);
    ASSERT_EQ(shot->height, 960);
    // Four bytes per pixel, row by row: 960 / 2 + 55 is row 535, so pixel 535 * 540 + 200 = 289100
    // starts at byte 1156400.
    const uint8_t* px = &shot->rgba[(static_cast<size_t>(540) * 960 / 2 + 55 * 540 + 200) * 4];
    // Strong red and green with little blue make yellow. Bounds instead of exact values leave room
    // for shading.
    EXPECT_GT(px[0], 200);
    EXPECT_GT(px[1], 170);
    EXPECT_LT(px[2], 120);
    fs::remove_all(dir);
}

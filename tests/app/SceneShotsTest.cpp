// Every scene at 540 x 960 looks as it did when its reference picture was made: one app walks
// home, the game list, the character screens, each game's title and game scene and then each
// game's results (the game ended at once), and each
// screenshot is compared with tests/data/scenes/<name>.png within a small tolerance (the
// drawing path may round a blend differently, by a level or two over a whole translucent
// layer; it may not move, drop or recolour anything).
// MUGLOO_WRITE_SCENE_SHOTS=1 rewrites the references from the current code instead.
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/AppHarness.h"
#include "tests/app/GameEnds.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    const char* name;      // the reference file, without .png
    const char* script;    // played after the previous shot
    bool results = false;  // then the game is ended and its results come in
};

// In order: each step starts where the previous one left the app.
const Shot kShots[] = {
    {"home", ""},
    {"game_list", "press ClickOpenGameSelectPanel\nframes 30\n"},
    {"create_character", "press ClickCloseGameSelectPanel\nload CreateCharacterScene\nframes 3\n"},
    {"players", "load PlayersScene\nframes 3\n"},
    {"chef_title", "load MainMenuChef\nframes 3\n"},
    {"chef_game", "load GameSceneChef\nframes 3\n"},
    {"flappy_title", "load MainMenuFlappy\nframes 3\n"},
    {"flappy_game", "load GameSceneFlappy\nframes 3\n"},
    {"whackamole_title", "load WAMStartMenu\nframes 3\n"},
    {"whackamole_game", "load WAMGame\nframes 3\n"},
    {"goalkeeper_title", "load MainMenuGoalkeeper\nframes 3\n"},
    {"goalkeeper_game", "load GameSceneGoalkeeper\nframes 3\n"},
    {"kungfu_title", "load MainMenuKungFu\nframes 3\n"},
    {"kungfu_game", "load GameSceneKungFu\nframes 3\n"},
    {"counter_title", "load MainMenuPeopleCounter\nframes 3\n"},
    {"counter_game", "load GameScenePeopleCounter\nframes 3\n"},
    {"ninja_title", "load MainMenuNinja\nframes 3\n"},
    {"ninja_game", "load GameSceneNinja\nframes 3\n"},
    {"invaders_title", "load MainMenuInvaders\nframes 3\n"},
    {"invaders_game", "load GameSceneInvaders\nframes 3\n"},
    // Each game's results, last: the scores they save must not change the screens above.
    {"chef_results", "load GameSceneChef\nframes 3\n", true},
    {"flappy_results", "load GameSceneFlappy\nframes 3\n", true},
    {"whackamole_results", "load WAMGame\nframes 3\n", true},
    {"goalkeeper_results", "load GameSceneGoalkeeper\nframes 3\n", true},
    {"kungfu_results", "load GameSceneKungFu\nframes 3\n", true},
    {"counter_results", "load GameScenePeopleCounter\nframes 3\n", true},
    {"ninja_results", "load GameSceneNinja\nframes 3\n", true},
    {"invaders_results", "load GameSceneInvaders\nframes 3\n", true},
};

struct Difference {
    double meanAbs = 0;   // mean absolute channel difference (0..255)
    double farShare = 0;  // share of pixels with a channel more than 24 apart
    bool sameSize = false;
};

Difference Compare(const engine::Bitmap& a, const engine::Bitmap& b) {
    Difference d;
    d.sameSize = a.width == b.width && a.height == b.height;
    if (!d.sameSize || a.empty()) return d;
    long long sum = 0, far = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int e = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            sum += e;
            worst = std::max(worst, e);
        }
        if (worst > 24) ++far;
    }
    const double pixels = static_cast<double>(a.rgba.size() / 4);
    d.meanAbs = static_cast<double>(sum) / (pixels * 3);
    d.farShare = static_cast<double>(far) / pixels;
    return d;
}

TEST(SceneShotsTest, EveryScenePicturesAsItsReference) {
    const fs::path dir = mugloo_test::TempRoot() / "mugloo-scene-shots";
    const fs::path refs = fs::path(MUGLOO_TEST_DATA) / "scenes";
    const bool write = std::getenv("MUGLOO_WRITE_SCENE_SHOTS") != nullptr;
    mugloo_test::AppHarness app(dir);
    ASSERT_TRUE(
        app.Play("frames 3\nselect ageDropdown 21\nframes 3\npress gdprClickYes\nwait 1\n"));
    if (write) fs::create_directories(refs);
    for (const Shot& s : kShots) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(app.Play(s.script));
        if (s.results) {
            ASSERT_TRUE(game_ends::ToResults(
                *app.eng, [&](const std::string& script) { return app.Play(script); }));
        }
        const engine::Bitmap now = app.eng->GetSubsystem<engine::Renderer>()->ReadScreen();
        const fs::path ref = refs / (std::string(s.name) + ".png");
        if (write) {
            ASSERT_TRUE(now.SavePng(ref.string()));
            continue;
        }
        const auto want = engine::Bitmap::Load(ref.string());
        ASSERT_TRUE(want) << ref;
        const Difference d = Compare(now, *want);
        ASSERT_TRUE(d.sameSize) << now.width << "x" << now.height;
        EXPECT_LT(d.meanAbs, 2.0);
        EXPECT_LT(d.farShare, 0.002);
        if (d.meanAbs >= 2.0 || d.farShare >= 0.002)
            now.SavePng(
                (dir.parent_path() / (std::string("mugloo-shot-") + s.name + ".png")).string());
    }
    app.eng.reset();
    fs::remove_all(dir);
}

// In a window the frames go through SDL's renderer (accelerated where there is a GPU; SDL's
// own software renderer on the dummy video driver the tests run on) instead of the drawing
// straight into memory: every scene above still looks like its reference. SDL's renderer
// samples some art its own way (nearest texels for triangles in its software renderer), so
// edges may differ more than in memory; a big backdrop mapped wrongly or a scene laid out for
// the shape of the one before it (a landscape game) would not pass.
TEST(SceneShotsTest, InAWindowEverySceneLooksLikeItsReference) {
    auto window = engine::Renderer::CreateWindowed("scene shots", 540, 960);
    if (!window) GTEST_SKIP() << "no window available";
    ASSERT_NE(window->window(), nullptr);
    const fs::path dir = fs::temp_directory_path() / "mugloo-window-shots";
    const fs::path refs = fs::path(MUGLOO_TEST_DATA) / "scenes";
    mugloo_test::AppHarness app(dir, 540, 960, std::move(window));
    ASSERT_TRUE(
        app.Play("frames 3\nselect ageDropdown 21\nframes 3\npress gdprClickYes\nwait 1\n"));
    for (const Shot& s : kShots) {
        if (s.results) break;  // the games' results: as in memory, nothing more to see
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(app.Play(s.script));
        const engine::Bitmap now = app.eng->GetSubsystem<engine::Renderer>()->ReadScreen();
        const auto want = engine::Bitmap::Load((refs / (std::string(s.name) + ".png")).string());
        ASSERT_TRUE(want);
        // At a quarter of the size (a landscape window's screen is letterboxed to a size of its
        // own): shapes must be where they are in the reference, SDL's sampling may differ.
        const int w = want->width / 4, h = want->height / 4;
        const Difference d = Compare(now.Resized(w, h), want->Resized(w, h));
        EXPECT_LT(d.meanAbs, 4.0);
        EXPECT_LT(d.farShare, 0.08);
        if (d.meanAbs >= 4.0 || d.farShare >= 0.08)
            now.SavePng(
                (dir.parent_path() / (std::string("mugloo-window-") + s.name + ".png")).string());
    }
    app.eng.reset();
    fs::remove_all(dir);
}

// The comparison itself tells a moved shape from a rounding difference.
TEST(SceneShotsTest, TheComparisonPassesRoundingAndCatchesAMovedShape) {
    engine::Bitmap a(100, 100, engine::Color(0.2f, 0.4f, 0.6f));
    engine::Bitmap rounded = a;
    for (size_t i = 0; i < rounded.rgba.size(); i += 4) rounded.rgba[i] += 1;
    engine::Bitmap moved = a;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) moved.At(x, y)[0] = 255;
    EXPECT_LT(Compare(a, rounded).meanAbs, 2.0);
    EXPECT_EQ(Compare(a, rounded).farShare, 0);
    EXPECT_GE(Compare(a, moved).farShare, 0.002);
    EXPECT_FALSE(Compare(a, engine::Bitmap(100, 99)).sameSize);
}

}  // namespace

// The whack-a-mole game end to end: a script plays the app headless from the title menu,
// strikes moles until the second level begins, lets the clock run out, closes the advert and
// looks at the results and the title's best score. The strikes were recorded from a bot that
// watches the moles (the app's fixed seed puts them in the same holes every run); with
// MUGLOO_WRITE_WAM_RUN=1 the recorder test writes them again (needed when a change alters the
// run, which the replay test then reports).
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "tests/support/RunScript.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "WamAppHarness.h"
#include "engine/Files.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "games/whackamole/WAMGameController.h"
#include "games/whackamole/WAMMole.h"
#include "shell/GifShare.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

using mugloo_test::FindObject;
using mugloo_test::ReplaceAll;

// The recorder test writes this file and the replay test reads it, so a new recording replaces the
// input of the next replay.
const std::string kWamScriptPath =
    std::string(MUGLOO_TEST_DATA) + "/../games/whackamole/wam_run.txt";
// The shot and dump lines in the prefix and suffix spell this directory out in full, so a change
// here must be made there too.
constexpr const char* kWamOutDir = "/tmp/mugloo-wam";
// A quarter of the default screen's pixels: the game depends only on the screen's shape.
constexpr int kWamTestWidth = 270, kWamTestHeight = 480;
// The bot strikes until the score reaches this (the second level), then lets time run out.
constexpr int kWamTargetScore = 100;

// The recorder runs this text as it stands before the bot takes over, then appends its own lines,
// so it must end with a line break and leave the game running.
constexpr const char* kWamPrefix =
    R"(# The whack-a-mole game from the home screen to the results, as a player plays it: strikes
# on the moles that come up until the second level begins, then the clock runs out; the
# advert between the game and its results; then back to the title menu.
#   ./build/mugloo --headless --seed 1 --script tests/games/whackamole/wam_run.txt --data-dir /tmp/wam-run
# Screenshots and dumps go to /tmp/mugloo-wam/. The strikes were recorded from a bot that
# watches the moles (tests/games/whackamole/WamRunTest.cpp, MUGLOO_WRITE_WAM_RUN=1).

# First start: the age question (10 years: no consent question), then the home screen.
wait 0.5
select ageDropdown 10
wait 1
# The home screen's game list, then the whack-a-mole tile.
press ClickOpenGameSelectPanel
wait 0.5
press ClickButtonPlayMole
wait 1
shot /tmp/mugloo-wam/title.png
press LoadLevel
wait 0.5
# The game: drag the hammer over a mole and lift the finger to strike.
)";

// The recorder only appends this part and never runs it, so a mistake here first shows in the
// replay test.
constexpr const char* kWamSuffix = R"(# Time is up; the advert shows until it is closed.
wait 1
shot /tmp/mugloo-wam/advert.png
press CloseAd
wait 3
shot /tmp/mugloo-wam/results.png
dump /tmp/mugloo-wam/results.json
# Back to the title menu, which shows the new best score.
press onClickBack
wait 1
shot /tmp/mugloo-wam/title_after.png
dump /tmp/mugloo-wam/title_after.json
)";



// A mole worth striking now: up and alive, not one that costs time.
whackamole::WAMMole* WamBotTarget(Engine& eng) {
    // The first mole that passes wins, in the order the engine lists them; with none up the result
    // is null and the bot lets a frame go by.
    for (auto* m : eng.FindObjectsOfType<whackamole::WAMMole>()) {
        if (m->isDead || m->bonusMultiplier < 0 || m->gameObject().destroyRequested()) continue;
        // Only the MoleUp state counts, so a mole in any other state is passed over even though it
        // is alive.
        if (m->moleAnimator && m->moleAnimator->IsInState("MoleUp")) return m;
    }
    return nullptr;
}

// Plays the prefix, then goes on turn by turn: each turn either strikes a mole or lets one frame
// pass, and the same steps are written down as script lines.
TEST(WamRunScript, RecordsTheBotsStrikes) {
    // Skipped unless asked for, because a recording overwrites the script that the replay test
    // depends on.
    if (!std::getenv("MUGLOO_WRITE_WAM_RUN"))
        GTEST_SKIP() << "set MUGLOO_WRITE_WAM_RUN=1 to record " << kWamScriptPath;
    mugloo_test::WamAppHarness app(mugloo_test::TempRoot() / "mugloo-wam-record", kWamTestWidth,
                                   kWamTestHeight);
    std::string out = kWamPrefix;
    app::ScriptResult r = app.Run(out);
    ASSERT_EQ(r.status, 0) << r.message;
    // Idle frames are counted here and written as one line: 37 turns without a strike become
    // "frames 37".
    long long pending = 0;
    // Must run before any other line is appended to the script, or the waiting frames would be
    // replayed after that line instead of before it.
    auto flush = [&] {
        if (pending) out += "frames " + std::to_string(pending) + "\n";
        pending = 0;
    };
    int cooldown = 0, strikes = 0;
    // 7200 turns are two minutes at 60 frames a second; a game that has not ended by then fails
    // the check after the loop.
    for (int f = 1; f <= 60 * 120; ++f) {
        // The shot is only written to the script, not taken while recording. Turn 300 is 5 seconds
        // at 60 turns a second, and a game that ended before turn 1200 would leave out the second
        // picture, which the replay test looks for.
        if (f == 300 || f == 1200) {
            flush();
            out += std::string("shot ") + kWamOutDir +
                   (f == 300 ? "/game_5s.png\n" : "/game_20s.png\n");
        }
        auto* gc = app.eng->FindObjectOfType<whackamole::WAMGameController>();
        ASSERT_TRUE(gc);
        if (gc->isGameOver) break;
        whackamole::WAMMole* target = nullptr;
        // The countdown comes first in the condition so that it runs on every turn. After a strike
        // sets it to 20, the next 19 turns give 19 down to 1 and the 20th gives 0, so strikes are
        // at least 20 turns apart.
        if (--cooldown <= 0 && gc->score < kWamTargetScore) target = WamBotTarget(*app.eng);
        if (target) {
            // Aims a little above the mole's own position.
            const Vec3 world = target->transform().position() + Vec3{0, 0.35f, 0};
            // Viewport positions are fractions of the screen, so the recorded taps do not depend
            // on its size in pixels.
            const Vec3 v = Camera::main()->WorldToViewportPoint(world);
            char line[64];
            // The rounded text is both run here and written to the script, so the replay strikes
            // exactly where the bot did, not at a slightly different unrounded point.
            std::snprintf(line, sizeof line, "tap %.3f %.3f\n", static_cast<double>(v.x),
                          static_cast<double>(v.y));
            flush();
            out += line;
            ASSERT_EQ(app.Run(line).status, 0);
            cooldown = 20;
            ++strikes;
            // A strike turn skips the single frame below and is not counted as idle.
            continue;
        }
        app.runner->Frames(1);
        ++pending;
    }
    flush();
    auto* gc = app.eng->FindObjectOfType<whackamole::WAMGameController>();
    // Stops before the write below, so a game that never ended does not replace the script.
    ASSERT_TRUE(gc && gc->isGameOver);
    EXPECT_GE(gc->score, kWamTargetScore);
    // Levels count from 0, so 1 is the second level; the message below adds 1 for the reader.
    EXPECT_GE(gc->currentLevel, 1);
    std::printf("recorded a run: %d strikes, score %d, level %d\n", strikes, gc->score,
                gc->currentLevel + 1);
    out += kWamSuffix;
    ASSERT_TRUE(Files::WriteAtomic(kWamScriptPath, out));
}

TEST(WamRunScript, PlaysAWholeGameThroughTheAdvertToTheResultsAndTheBestScore) {
    // Kept after the run, to look at: the build folder's wam-run/.
    const mugloo_test::RunScript run =
        mugloo_test::LoadRunScript(kWamScriptPath, kWamOutDir, "wam-run", "results.png");
    ASSERT_EQ(run.error, "");
    const fs::path& out = run.out;

    // The screen has the same size as in the recording.
    mugloo_test::WamAppHarness app(out / "data", kWamTestWidth, kWamTestHeight);
    // The script is run in two parts, so that the live controller can be looked at while the
    // results are still on screen.
    app::ScriptResult r = app.Run(run.untilResults);
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gc = app.eng->FindObjectOfType<whackamole::WAMGameController>();
    ASSERT_TRUE(gc);
    EXPECT_TRUE(gc->isGameOver);
    EXPECT_LE(gc->timeLeft, 0) << "the clock ran out";
    EXPECT_GE(gc->score, kWamTargetScore)
        << "the recorded strikes no longer land: record them again";
    EXPECT_GE(gc->currentLevel, 1);
    // Copied now, because the rest of the script leaves the game scene and the controller should
    // not be read after that.
    const int score = gc->score;
    EXPECT_TRUE(gc->gameOverCanvas->activeSelf());
    EXPECT_TRUE(gc->ShareUI->activeSelf());
    // These three log lines mark the way to the results: the clock ends, the advert's callback
    // arrives, and the results follow.
    EXPECT_TRUE(Debug::Contains("timesup"));
    EXPECT_TRUE(Debug::Contains("afterad called in wam"));
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in wam"));

    GifShare* share = mugloo_test::WaitForGif(app);
    ASSERT_TRUE(share) << "the GIF was never ready";
    EXPECT_TRUE(fs::exists(share->fileNamePath));
    EXPECT_GT(fs::file_size(share->fileNamePath), 10000u);

    r = app.Run(run.fromResults);
    ASSERT_EQ(r.status, 0) << r.message;
    for (const char* shot : {"title.png", "game_5s.png", "game_20s.png", "advert.png",
                             "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;

    auto results = Files::ReadAll((out / "results.json").string());
    ASSERT_TRUE(results.has_value());
    const Json dump = Json::parse(*results);
    EXPECT_EQ(dump["scene"], "WAMGame");
    for (const char* name : {"gameOverCanvas", "ShareUI", "ShareButton"}) {
        const Json* o = FindObject(dump, name);
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE((*o)["active"].get<bool>()) << name;
    }
    EXPECT_FALSE((*FindObject(dump, "gameCanvas"))["active"].get<bool>());
    // The script begins with a first start, so there is no earlier best and this run's score must
    // appear as both the score and the high score.
    EXPECT_EQ((*FindObject(dump, "TextScore"))["text"], "SCORE " + std::to_string(score));
    EXPECT_EQ((*FindObject(dump, "TextHighScore"))["text"],
              "HIGH SCORE " + std::to_string(score));
    EXPECT_EQ(dump["prefs"]["highscore-g3"], score);

    auto title = Files::ReadAll((out / "title_after.json").string());
    ASSERT_TRUE(title.has_value());
    const Json after = Json::parse(*title);
    EXPECT_EQ(after["scene"], "WAMStartMenu");
    // The title scene must show the same number that the results scene saved.
    EXPECT_EQ((*FindObject(after, "HighScoreText"))["text"], "Best: " + std::to_string(score));
}

}  // namespace

// The ninja run end to end: a script plays the app headless from the home screen through the
// title menu, a run that jumps the gaps and slashes the enemies and ends in a fall, the
// advert and the results. The script's taps were recorded from a bot that watches the world;
// with MUGLOO_WRITE_NINJA_RUN=1 the recording test writes them again (needed when a change
// alters the run, which the replay test then reports).
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "tests/support/RunScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/GifPreviewPlayer.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/ObstacleController.h"
#include "games/ninja/PlatformGenerate.h"
#include "games/ninja/PlayerController.h"
#include "games/ninja/ScoreManagerNinja.h"
#include "tests/app/AppHarness.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace ninja_run_test {

const std::string kScriptPath = std::string(MUGLOO_TEST_DATA) + "/../games/ninja/ninja_run.txt";
constexpr const char* kOutDir = "/tmp/mugloo-ninja";
// The replay draws a quarter of the pixels of the default screen: the world and its logic
// depend only on the screen's shape.
const int kTestWidth = std::getenv("MUGLOO_NINJA_RUN_FULL_SIZE") ? 540 : 270;
const int kTestHeight = kTestWidth * 16 / 9;
// Seconds of play before the bot stops jumping and lets the ninja fall.
constexpr int kPlayFrames = 60 * 6;

constexpr const char* kPrefix =
    R"(# The ninja run from the home screen to the results, as a player plays it: taps on the left
# half jump, taps on the right half slash; after some 6 seconds the ninja runs into a gap.
#   ./build/mugloo --headless --script tests/games/ninja/ninja_run.txt --data-dir /tmp/mugloo-ninja-run
# Screenshots and dumps go to /tmp/mugloo-ninja/. The taps were recorded from a bot that
# watches the world (tests/games/ninja/NinjaRunTest.cpp, MUGLOO_WRITE_NINJA_RUN=1).

# First start: the age question (10 years: no consent question), then the home screen.
wait 0.5
select ageDropdown 10
wait 1
press ClickOpenGameSelectPanel
wait 0.5
shot /tmp/mugloo-ninja/home.png
press ClickButtonPlayNinja
wait 1
shot /tmp/mugloo-ninja/title.png
press OnClickStart
wait 0.5
shot /tmp/mugloo-ninja/start.png
# The run.
)";

constexpr const char* kSuffix = R"(# The ninja has fallen; the advert shows until it is closed.
wait 1
shot /tmp/mugloo-ninja/advert.png
press CloseAd
wait 3
shot /tmp/mugloo-ninja/results.png
dump /tmp/mugloo-ninja/results.json
# Back to the title menu, which shows the new best score.
press onClickBack
wait 1
shot /tmp/mugloo-ninja/title_after.png
dump /tmp/mugloo-ninja/title_after.json
)";

// The bot's move this frame: 'J' jump, 'S' slash, 0 nothing. Without `gaps` it leaves the
// gaps alone (and so falls into the next one).
char BotMove(Engine& eng, ninja::PlayerController& p, bool gaps) {
    auto* gen = eng.FindObjectOfType<ninja::PlatformGenerate>();
    if (!gen || !p.body()) return 0;
    const Vec3 pos = p.transform().position();
    const Vec2 v = p.body()->velocity();
    // The block under the ninja (or just ahead of it) and the next one.
    float right = -1e9f, nextLeft = 1e9f, nextTop = 0;
    bool over = false;
    for (size_t i = 0; i < gen->Blocks.size(); ++i) {
        const float x = gen->Blocks[i]->transform().position().x;
        const float w = gen->BlockWidth(static_cast<int>(i));
        if (pos.x >= x - w / 2 - 0.3f && pos.x <= x + w / 2 + 0.3f) {
            right = x + w / 2;
            over = true;
        }
    }
    for (size_t i = 0; i < gen->Blocks.size(); ++i) {
        const float x = gen->Blocks[i]->transform().position().x;
        const float w = gen->BlockWidth(static_cast<int>(i));
        if (x - w / 2 > pos.x + 0.2f && x - w / 2 < nextLeft) {
            nextLeft = x - w / 2;
            nextTop = gen->Blocks[i]->transform().position().y;
        }
    }
    float enemyAhead = 1e9f, mateAhead = 1e9f;
    for (auto* oc : eng.FindObjectsOfType<ninja::ObstacleController>()) {
        if (oc->isDied) continue;
        const Vec3 q = oc->transform().position();
        const float dx = q.x - pos.x;
        if (dx < -0.2f || std::fabs(q.y + 0.62f - pos.y) > 2.5f) continue;
        if (oc->isAttackable)
            enemyAhead = std::min(enemyAhead, dx);
        else
            mateAhead = std::min(mateAhead, dx);
    }
    if (p.isGrounded) {
        if (enemyAhead < 1.9f) return 'S';
        if (mateAhead < 3.5f) return 'J';
        if (!over || !gaps) return 0;
        // Over a gap: from up to 3.5 units before the edge, jump when the landing spot is
        // clear of obstacles (or, at the edge, anyway).
        const float toEdge = right - pos.x;
        if (toEdge > 3.5f) return 0;
        const float g = 9.81f * p.body()->gravityScale, vy = 16.6f;
        const float dy = nextTop - (pos.y - 0.625f);
        const float disc = vy * vy - 2 * g * dy;
        if (disc < 0) return toEdge < 0.45f ? 'J' : 0;
        const float land = pos.x + p.speed * (vy + std::sqrt(disc)) / g;
        bool clear = land > nextLeft + 0.3f;
        for (auto* oc : eng.FindObjectsOfType<ninja::ObstacleController>()) {
            if (oc->isDied) continue;
            const float ox = oc->transform().position().x;
            // Never over an enemy (it would chase), nor landing too close to one to slash it;
            // a teammate neither under the landing nor too close after it to hop over.
            if (oc->isAttackable ? ox > pos.x && ox < land + 1.0f
                                 : ox > land - 0.8f && ox < land + 1.9f)
                clear = false;
        }
        if (std::getenv("NINJA_BOT_DEBUG"))
            std::printf("  at %.2f edge %.2f land %.2f next %.2f top %.2f clear %d\n", pos.x, right,
                        land, nextLeft, nextTop, clear);
        return clear || toEdge < 0.45f ? 'J' : 0;
    }
    // In the air: jump again when falling short of the next block.
    if (!gaps) return 0;
    if (p.canDoubleJump && v.y < 0 && !over && pos.x < nextLeft && pos.y < nextTop + 1.0f)
        return 'J';
    return 0;
}

using mugloo_test::ReplaceAll;

using mugloo_test::FindObject;

TEST(NinjaRunScript, RecordsTheBotsTaps) {
    if (!std::getenv("MUGLOO_WRITE_NINJA_RUN"))
        GTEST_SKIP() << "set MUGLOO_WRITE_NINJA_RUN=1 to record " << kScriptPath;
    mugloo_test::AppHarness app(mugloo_test::TempRoot() / "mugloo-ninja-record");
    std::string out = kPrefix;
    app::ScriptResult r = app.Run(out, "ninja");
    ASSERT_EQ(r.status, 0) << r.message;
    long long pending = 0;
    auto flush = [&] {
        if (pending) out += "frames " + std::to_string(pending) + "\n";
        pending = 0;
    };
    int slashes = 0, jumps = 0, lastJump = -100;
    for (int f = 1; f <= 60 * 40; ++f) {
        if (f == 60 * 2 || f == 60 * 5) {
            flush();
            out +=
                std::string("shot ") + kOutDir + (f == 120 ? "/game_2s.png\n" : "/game_5s.png\n");
        }
        auto* gm = ninja::GameManagerNinjaRun::Instance();
        auto* player = app.eng->FindObjectOfType<ninja::PlayerController>();
        ASSERT_TRUE(gm);
        if (!player || gm->GameState() == ninja::GameState::GameOver) {
            if (std::getenv("NINJA_BOT_DEBUG") && player) {
                const Vec3 p = player->transform().position();
                std::printf("over at frame %d: ninja %.2f %.2f grounded %d\n", f, p.x, p.y,
                            player->isGrounded);
                for (auto* oc : app.eng->FindObjectsOfType<ninja::ObstacleController>())
                    std::printf("  %s at %.2f %.2f died %d\n", oc->isAttackable ? "enemy" : "mate",
                                oc->transform().position().x, oc->transform().position().y,
                                oc->isDied);
            }
            break;
        }
        // The first tap starts the run with a slash.
        char move = f == 1 ? 'S' : BotMove(*app.eng, *player, f < kPlayFrames);
        // The ground test still holds just after a jump: give it time to leave the ground.
        if (move == 'J' && f - lastJump < 8) move = 0;
        if (move == 'J') lastJump = f;
        if (move) {
            if (std::getenv("NINJA_BOT_DEBUG"))
                std::printf("frame %d %c at %.2f %.2f\n", f, move, player->transform().position().x,
                            player->transform().position().y);
            flush();
            const std::string tap = move == 'J' ? "tap 0.2 0.5\n" : "tap 0.8 0.5\n";
            (move == 'J' ? jumps : slashes)++;
            out += tap;
            r = app.Run(tap, "ninja");
            ASSERT_EQ(r.status, 0) << r.message;
            continue;
        }
        app.runner->Frames(1);
        ++pending;
    }
    flush();
    auto* gm = ninja::GameManagerNinjaRun::Instance();
    auto* player = app.eng->FindObjectOfType<ninja::PlayerController>();
    ASSERT_TRUE(gm && player);
    ASSERT_EQ(gm->GameState(), ninja::GameState::GameOver);
    const float y = player->transform().position().y;
    std::printf("recorded a run: score %d, %d jumps, %d slashes, ended at x %.1f y %.1f\n",
                ninja::ScoreManagerNinja::Instance()->Score, jumps, slashes,
                player->transform().position().x, y);
    EXPECT_LT(y, -3) << "the bot did not end by a fall; tune it";
    EXPECT_GT(player->transform().position().x, 50) << "the bot died early; tune it";
    out += kSuffix;
    ASSERT_TRUE(Files::WriteAtomic(kScriptPath, out));
}

TEST(NinjaRunScript, PlaysARunFromHomeThroughTheAdvertToTheResultsAndTheBestScore) {
    // Kept after the run, to look at: the build folder's ninja-run/.
    const mugloo_test::RunScript run =
        mugloo_test::LoadRunScript(kScriptPath, kOutDir, "ninja-run", "results.png");
    ASSERT_EQ(run.error, "");
    const fs::path& out = run.out;

    mugloo_test::AppHarness app(out / "data", kTestWidth, kTestHeight);
    app::ScriptResult r = app.Run(run.untilResults, "ninja");
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gm = ninja::GameManagerNinjaRun::Instance();
    auto* player = app.eng->FindObjectOfType<ninja::PlayerController>();
    auto* scores = ninja::ScoreManagerNinja::Instance();
    ASSERT_TRUE(gm && player && scores);
    EXPECT_EQ(gm->GameState(), ninja::GameState::GameOver);
    EXPECT_LT(player->transform().position().y, -3)
        << "the recorded taps no longer reach the planned fall: record them again";
    EXPECT_FALSE(player->isWrongKill);
    EXPECT_GT(player->transform().position().x, 50) << "it jumped gaps for a while";
    const int score = scores->Score;
    EXPECT_GT(score, 0) << "it slashed enemies";
    EXPECT_TRUE(gm->GameOverObject->activeSelf());
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in ninja"));

    // The GIF is encoded on worker threads: give it real time.
    ASSERT_TRUE(mugloo_test::PlayUntil(app, [&] { return gm->ShareButton->activeSelf(); }))
        << "the GIF was never ready";
    EXPECT_TRUE(gm->capturePreview->isPlaying());
    EXPECT_FALSE(gm->GeneratingPreviewMsg->activeSelf());
    EXPECT_TRUE(fs::exists(gm->gifPath));
    EXPECT_GT(fs::file_size(gm->gifPath), 10000u);

    r = app.Run(run.fromResults, "ninja");
    ASSERT_EQ(r.status, 0) << r.message;
    for (const char* shot : {"home.png", "title.png", "start.png", "game_2s.png", "game_5s.png",
                             "advert.png", "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;

    const Json dump = app.Json((out / "results.json").string());
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["scene"], "GameSceneNinja");
    for (const char* name : {"GameOverObject", "ShareButton", "restartBtn", "menuButtons"}) {
        const Json* o = FindObject(dump, name);
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE((*o)["active"].get<bool>()) << name;
    }
    EXPECT_EQ((*FindObject(dump, "ResultScore"))["text"], std::to_string(score));
    EXPECT_EQ((*FindObject(dump, "ResultBest"))["text"], "Best: " + std::to_string(score));
    EXPECT_EQ(dump["prefs"]["highscore-g7"], score) << "stored during the run";

    const Json after = app.Json((out / "title_after.json").string());
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["scene"], "MainMenuNinja");
    EXPECT_EQ((*FindObject(after, "HighScoreText"))["text"], "Highscore: " + std::to_string(score));
}

}  // namespace ninja_run_test

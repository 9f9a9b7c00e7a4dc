// The goalkeeper game end to end: a script plays the app headless from the first screen
// through the title menu, seven kicks, the advert and the results. Its swipes were recorded
// from a bot that knows where each kick goes (the targets repeat with the seed, and swipes do
// not change them) and throws the keeper at the ball for all but two kicks; with
// MUGLOO_WRITE_GOALKEEPER_RUN=1 the recording test writes them again (needed when a change
// alters the run, which the replay test then reports).
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "tests/support/RunScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Screen.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/goalkeeper/Ball.h"
#include "games/goalkeeper/GameManagerGoalkeeper.h"
#include "games/goalkeeper/Goalkeeper.h"
#include "games/goalkeeper/SwipeControl.h"
#include "shell/GifShare.h"
#include "tests/app/AppHarness.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;
using goalkeeper::GameManagerGoalkeeper;

namespace {

const std::string kGkScriptPath =
    std::string(MUGLOO_TEST_DATA) + "/../games/goalkeeper/goalkeeper_run.txt";
constexpr const char* kGkOutDir = "/tmp/mugloo-goalkeeper";
// The game's logic depends only on the screen's shape; a quarter of the default pixels keeps
// the replay's drawing cheap.
constexpr int kGkTestWidth = 270, kGkTestHeight = 480;
// Kicks the bot lets in (it swipes away from the ball).
constexpr int kGkMissedKicks[] = {3, 6};
// Frames between the swipe's release and the kick.
constexpr int kGkLeadFrames = 6;
// Frames the swipe takes from press to release.
constexpr int kGkSwipeFrames = 5;

constexpr const char* kGkPrefix =
    R"(# The goalkeeper game from the first screen to the results, as a player plays it: seven
# penalty kicks, the keeper thrown at the ball by a swipe for five of them, then the advert
# between the game and its results, and back to the title menu.
#   ./build/mugloo --headless --script tests/games/goalkeeper/goalkeeper_run.txt --data-dir /tmp/mugloo-gk-run
# Screenshots and dumps go to /tmp/mugloo-goalkeeper/. The swipes were recorded from a bot that
# knows where each kick goes (tests/games/goalkeeper/GoalkeeperRunTest.cpp,
# MUGLOO_WRITE_GOALKEEPER_RUN=1); the kicks' targets repeat with the seed.

# First start: the age question (10 years: no consent question), then the home screen.
wait 0.5
select ageDropdown 10
wait 1
press ClickOpenGameSelectPanel
wait 0.5
shot /tmp/mugloo-goalkeeper/games.png
press ClickButtonPlayGoalkeeper
wait 1
shot /tmp/mugloo-goalkeeper/title.png
press OnClickStart
frames 1
# The game: a whistle, three seconds later the kick; swipe to throw the keeper at the ball.
)";

constexpr const char* kGkSuffix = R"(# The game is over; the advert shows until it is closed.
wait 1
shot /tmp/mugloo-goalkeeper/advert.png
press CloseAd
wait 3
shot /tmp/mugloo-goalkeeper/results.png
dump /tmp/mugloo-goalkeeper/results.json
# Back to the title menu.
press onClickBack
wait 1
shot /tmp/mugloo-goalkeeper/title_after.png
dump /tmp/mugloo-goalkeeper/title_after.json
)";

using mugloo_test::ReplaceAll;

using mugloo_test::FindObject;

goalkeeper::Ball* GkFlyingBall(Engine& eng) {
    for (auto* b : eng.FindObjectsOfType<goalkeeper::Ball>())
        if (b->currentBallStatus == goalkeeper::BallStatus::KICKING) return b;
    return nullptr;
}

struct GkKick {
    long long frame = 0;  // frames after the prefix when the ball was kicked
    Vec2 target;
};

std::string GkNumber(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

// The swipe (viewport units, from the screen's centre) that throws the keeper so that the part
// nearest the target reaches it `seconds` after the release: every part gets the same push,
// so in the air the figure moves as one under gravity.
std::string GkAimedSwipe(goalkeeper::Goalkeeper& k, Vec2 target, float seconds, bool away) {
    Rigidbody2D* part = target.x < -0.45f  ? k.leftHand.get()
                        : target.x > 0.45f ? k.rightHand.get()
                                           : k.Head.get();
    Vec2 d = target - part->position();
    if (away) d = {-d.x * 1.5f - (d.x >= 0 ? 1.0f : -1.0f), 0.3f};
    const float g = -9.81f * 2;
    Vec2 v = {d.x / seconds, (d.y - 0.5f * g * seconds * seconds) / seconds};
    // The swipe's speed in reference pixels a second for that push (see SwipeControl: a
    // force of throwForce per px/s for one 0.02 s step on each 2.5 kg part).
    // Seven of the eleven parts are pushed; the figure as a whole gains 7/11 of their speed.
    const float pushPerSpeed = 0.3f * 0.02f / 2.5f * 7 / 11;  // m/s per reference px/s
    Vec2 speed = v / pushPerSpeed;
    const float len = std::hypot(speed.x, speed.y);
    if (len > goalkeeper::SwipeControl::kMaxSwipeSpeed)
        speed = speed * (goalkeeper::SwipeControl::kMaxSwipeSpeed / len);
    // The interval the swipe control measures: from the press's frame to the release's.
    const float interval = static_cast<float>(kGkSwipeFrames - 1) / 60.0f;
    const Vec2 ref = speed * interval;
    const float toViewport = 1.0f / 1920.0f;  // reference px per screen height
    const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
    const Vec2 delta{ref.x * toViewport * h / w, ref.y * toViewport};
    const Vec2 from{0.5f - delta.x / 2, 0.45f - delta.y / 2};
    const Vec2 to = from + delta;
    return "swipe " + GkNumber(from.x) + " " + GkNumber(from.y) + " " + GkNumber(to.x) + " " +
           GkNumber(to.y) + " " + GkNumber(static_cast<float>(kGkSwipeFrames - 2) / 60.0f) + "\n";
}

TEST(GoalkeeperRunScript, RecordsTheBotsSwipes) {
    if (!std::getenv("MUGLOO_WRITE_GOALKEEPER_RUN"))
        GTEST_SKIP() << "set MUGLOO_WRITE_GOALKEEPER_RUN=1 to record " << kGkScriptPath;
    // First the kicks as they come with nobody swiping: when and where.
    std::vector<GkKick> kicks;
    {
        mugloo_test::AppHarness app(mugloo_test::TempRoot() / "mugloo-gk-record", kGkTestWidth,
                                    kGkTestHeight);
        const app::ScriptResult r0 = app.Run(kGkPrefix);
        ASSERT_EQ(r0.status, 0) << r0.message;
        bool flying = false;
        for (long long f = 1; f <= 60 * 45 && kicks.size() < 7; ++f) {
            app.runner->Frames(1);
            goalkeeper::Ball* b = GkFlyingBall(*app.eng);
            if (b && !flying) kicks.push_back({f, {b->finalPos.x, b->finalPos.y}});
            flying = b != nullptr;
        }
        ASSERT_EQ(kicks.size(), 7u);
    }
    // Then the game again, throwing the keeper at each ball.
    mugloo_test::AppHarness app(mugloo_test::TempRoot() / "mugloo-gk-record", kGkTestWidth,
                                kGkTestHeight);
    std::string out = kGkPrefix;
    ASSERT_EQ(app.Run(out).status, 0);
    long long now = 0;
    auto frames = [&](long long n) {
        if (n <= 0) return;
        out += "frames " + std::to_string(n) + "\n";
        app.runner->Frames(n);
        now += n;
    };
    for (size_t i = 0; i < kicks.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const bool away = std::find(std::begin(kGkMissedKicks), std::end(kGkMissedKicks), number) !=
                          std::end(kGkMissedKicks);
        const long long press = kicks[i].frame - kGkLeadFrames - kGkSwipeFrames;
        frames(press - now);
        auto* keeper = app.eng->FindObjectOfType<goalkeeper::Goalkeeper>();
        ASSERT_TRUE(keeper);
        const Vec2 spot{0, -2.8f};
        const float flight =
            std::hypot(kicks[i].target.x - spot.x, kicks[i].target.y - spot.y) / 15;
        const float seconds = flight + static_cast<float>(kGkLeadFrames) / 60.0f;
        const std::string swipe = GkAimedSwipe(*keeper, kicks[i].target, seconds, away);
        out += "# kick " + std::to_string(number) +
               (away ? ": the keeper dives the wrong way\n" : "\n");
        out += swipe;
        ASSERT_EQ(app.Run(swipe).status, 0);
        now += kGkSwipeFrames;
        if (auto* sc = app.eng->FindObjectOfType<goalkeeper::SwipeControl>();
            sc && std::getenv("GK_TRACE"))
            std::printf("kick %d: target (%.2f, %.2f) interval %.4f swipe (%.0f, %.0f)\n", number,
                        kicks[i].target.x, kicks[i].target.y, sc->endTime - sc->startTime,
                        sc->swipe.x, sc->swipe.y);
        if (number == 1) {
            frames(kGkLeadFrames + 34);
            out += std::string("shot ") + kGkOutDir + "/saved.png\n";
        }
        if (number == 4) {
            frames(kGkLeadFrames + 12);
            out += std::string("shot ") + kGkOutDir + "/dive.png\n";
        }
    }
    auto* gm = app.eng->FindObjectOfType<GameManagerGoalkeeper>();
    ASSERT_TRUE(gm);
    for (int f = 0;
         f < 60 * 12 && !(AdsNetwork::Find() && AdsNetwork::Find()->showingInterstitial()); ++f) {
        app.runner->Frames(1);
        ++now;
        if (f % 60 == 0) out += "frames 60\n";
    }
    std::printf("recorded a run: %d of 7 saved\n", gm->goalSaved);
    EXPECT_GE(gm->goalSaved, 1);
    EXPECT_LE(gm->goalSaved, 5);
    out += kGkSuffix;
    ASSERT_TRUE(Files::WriteAtomic(kGkScriptPath, out));
}

TEST(GoalkeeperRunScript, PlaysSevenKicksThroughTheAdvertToTheResults) {
    // Kept after the run, to look at: the build folder's goalkeeper-run/.
    const mugloo_test::RunScript run =
        mugloo_test::LoadRunScript(kGkScriptPath, kGkOutDir, "goalkeeper-run", "results.png");
    ASSERT_EQ(run.error, "");
    const fs::path& out = run.out;

    mugloo_test::AppHarness app(out / "data", kGkTestWidth, kGkTestHeight);
    app::ScriptResult r = app.Run(run.untilResults);
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gm = app.eng->FindObjectOfType<GameManagerGoalkeeper>();
    ASSERT_TRUE(gm);
    EXPECT_GE(gm->goalSaved, 1) << "the recorded swipes no longer save a kick: record them again";
    EXPECT_LE(gm->goalSaved, 5) << "a kick the keeper dived away from was saved";
    EXPECT_EQ(gm->currentKick, 7);
    EXPECT_TRUE(gm->GameOverObject->activeSelf());
    EXPECT_TRUE(Debug::Contains("afterad called in goalkeeper"));
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in gk"));

    GifShare* share = mugloo_test::WaitForGif(app);
    ASSERT_TRUE(share) << "the GIF was never ready";
    EXPECT_TRUE(fs::exists(share->fileNamePath));
    EXPECT_GT(fs::file_size(share->fileNamePath), 10000u);
    EXPECT_TRUE(share->_capturePreview->isPlaying());
    const int saved = gm->goalSaved;  // the scene (and gm) go with the next part

    r = app.Run(run.fromResults);
    ASSERT_EQ(r.status, 0) << r.message;
    for (const char* shot : {"games.png", "title.png", "saved.png", "dive.png", "advert.png",
                             "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;

    auto results = Files::ReadAll((out / "results.json").string());
    ASSERT_TRUE(results.has_value());
    const Json dump = Json::parse(*results);
    EXPECT_EQ(dump["scene"], "GameSceneGoalkeeper");
    for (const char* name : {"GameOverObject", "ResultsPanel", "GoalsSavedText", "ShareButton"}) {
        const Json* o = FindObject(dump, name);
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE((*o)["active"].get<bool>()) << name;
    }
    const std::string line = (*FindObject(dump, "GoalsSavedText"))["text"];
    EXPECT_EQ(line, std::string(saved >= 4 ? "You Win!" : "Boo!") +
                        " Goals Saved: " + std::to_string(saved) + "/7");
    EXPECT_FALSE(dump["prefs"].contains("highscore-g8"));

    auto title = Files::ReadAll((out / "title_after.json").string());
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(Json::parse(*title)["scene"], "MainMenuGoalkeeper");
}

}  // namespace

// The chef game end to end: a script plays the app headless from the title menu through 45
// seconds of tilting, the advert and the results. The script's tilts were recorded from a bot
// that watches the falling items; with MUGLOO_WRITE_CHEF_RUN=1 the generator test records
// them again (needed when a change alters the run, which the replay test then reports).
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "tests/support/RunScript.h"
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ChefAppHarness.h"
#include "engine/Files.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/chef/ObjectMove.h"
#include "games/chef/PlayerScript.h"
#include "shell/GifShare.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kScriptPath = std::string(MUGLOO_TEST_DATA) + "/../games/chef/chef_run.txt";
constexpr const char* kOutDir = "/tmp/mugloo-chef";
// The replay draws a quarter of the pixels of the app's default screen: the game's world and
// logic depend only on the screen's shape, and drawing is most of a headless frame's cost.
const int kTestWidth = std::getenv("MUGLOO_CHEF_RUN_FULL_SIZE") ? 540 : 270;
// 270 gives 480 and 540 gives 960, both without a remainder, so the two sizes have the same shape.
const int kTestHeight = kTestWidth * 16 / 9;

// Heads the recorded script, and is also run by the recorder to bring the app to the game scene.
// Recording and replay therefore begin from the same steps, and a change here calls for a new
// recording.
constexpr const char* kPrefix =
    R"(# The chef game from the title menu to the results, as a player plays it: 45 seconds of
# tilting, the advert between the game and its results, then back to the title menu.
#   ./build/mugloo --headless --script tests/games/chef/chef_run.txt --data-dir /tmp/mugloo-chef-run
# Screenshots and dumps go to /tmp/mugloo-chef/. The tilts were recorded from a bot that
# watches the falling items (tests/games/chef/ChefRunTest.cpp, MUGLOO_WRITE_CHEF_RUN=1).

# First start: the age question (10 years: no consent question), then the home screen.
wait 0.5
select ageDropdown 10
wait 1
load MainMenuChef
wait 1
shot /tmp/mugloo-chef/title.png
press OnClickStart
frames 1
# The game: tilt left and right to catch the food and dodge the hazards.
)";

// Only written out, not run, while recording. It begins with the advert on screen, which is where
// the recording loop stops.
constexpr const char* kSuffix = R"(# The game is over; the advert shows until it is closed.
wait 1
shot /tmp/mugloo-chef/advert.png
press CloseAd
wait 3
shot /tmp/mugloo-chef/results.png
dump /tmp/mugloo-chef/results.json
# Back to the title menu, which shows the new best score.
press onClickBack
wait 1
shot /tmp/mugloo-chef/title_after.png
dump /tmp/mugloo-chef/title_after.json
)";

// The bot's tilt for this frame: heads for the next catchable food and keeps out from under
// the hazards about to land. Multiples of 0.25, so the script's numbers are exact.
float BotTilt(Engine& eng, chef::PlayerScript& p) {
    const float x = p.transform().position().x;
    const float vx = p.GetComponent<Rigidbody2D>()->velocity().x;
    const float limit = p.screenBounds.x - p.playerWidth;
    const float arriveY = p.dishPos + 0.7f;  // an item's centre when it touches the collider
    // Turns the fall per physics step of 0.02 seconds into units per second.
    const float fall = chef::ObjectMove::kStepFall / 0.02f;
    struct Item {
        // t is the time in seconds until the item reaches the chef's height, negative once it has
        // passed.
        float x, t;
        bool hazard;
    };
    std::vector<Item> items;
    for (auto* om : eng.FindObjectsOfType<chef::ObjectMove>()) {
        // Leaves out items already caught or about to be removed; the next check drops those more
        // than two units below the catching height.
        if (om->stopMove || om->gameObject().destroyRequested()) continue;
        const Vec3 q = om->transform().position();
        if (q.y < arriveY - 2.0f) continue;
        items.push_back({q.x, (q.y - arriveY) / fall, om->CompareTag("Finish")});
    }
    // Picks the food that lands soonest among those within reach. The reach grows with the time
    // left: 3.5 units at t = 1, but only 0.84 at t = 0. The pointer goes into items, which must
    // not change after this.
    const Item* food = nullptr;
    for (const Item& it : items)
        if (!it.hazard && it.t > -0.1f && it.t < 3.5f &&
            std::fabs(it.x - x) < 2.8f * std::max(it.t, 0.05f) + 0.7f && (!food || it.t < food->t))
            food = &it;
    float best = x, bestCost = 1e30f;
    // Tries places 0.1 apart between the walls and keeps the cheapest; on a tie the leftmost wins,
    // as only a lower cost replaces it.
    for (float pos = -limit; pos <= limit + 1e-3f; pos += 0.1f) {
        // A unit of travel costs 0.5 and a unit away from the food costs 2, so going to the food
        // pays off.
        float cost = std::fabs(pos - x) * 0.5f;
        if (food) cost += std::fabs(pos - food->x) * 2;
        // A hazard within 1.5 units adds more than 200, and more the sooner it lands: 1000 at t =
        // 1, 2000 at t = 0. That outweighs travel and food, so the bot gives up food to dodge.
        for (const Item& h : items)
            if (h.hazard && h.t > -0.8f && h.t < 1.8f && std::fabs(h.x - pos) < 1.5f)
                cost += 1000 * (2 - h.t);
        if (cost < bestCost) {
            bestCost = cost;
            best = pos;
        }
    }
    // Steers towards the chosen place and brakes by the present speed. With the place 0.6 to the
    // right and a speed of 0.4 this gives 0.9 - 0.2 = 0.7, which is rounded to 0.75 below.
    const float raw = std::clamp(1.5f * (best - x) - 0.5f * vx, -1.0f, 1.0f);
    return std::round(raw * 4) / 4 + 0.0f;  // + 0 turns -0 into 0
}

std::string FormatTilt(float t) {
    char buf[16];
    // Two decimals hold a multiple of 0.25 exactly, so the replay reads back the tilt that the
    // recording used.
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(t));
    return buf;
}

using mugloo_test::ReplaceAll;

using mugloo_test::FindObject;

TEST(ChefRunScript, RecordsTheBotsTilts) {
    // Skipped in normal runs, because it overwrites the script that the replay test reads.
    if (!std::getenv("MUGLOO_WRITE_CHEF_RUN"))
        GTEST_SKIP() << "set MUGLOO_WRITE_CHEF_RUN=1 to record " << kScriptPath;
    mugloo_test::ChefAppHarness app(mugloo_test::TempRoot() / "mugloo-chef-record");
    std::string out = kPrefix;
    app::ScriptResult r = app.Run(out);
    ASSERT_EQ(r.status, 0) << r.message;
    long long pending = 0;
    float tilt = 0;
    // Writes the frames run since the last line as one "frames" line. It must come before any
    // other line is added, or that line would take effect too early in the replay.
    auto flush = [&] {
        if (pending) out += "frames " + std::to_string(pending) + "\n";
        pending = 0;
    };
    // At most 50 seconds of frames for a 45-second game; the loop normally ends when the advert
    // appears.
    for (int f = 1; f <= 60 * 50; ++f) {
        // Screenshots after about 5 and 30 seconds of play.
        if (f == 300 || f == 1800) {
            flush();
            out +=
                std::string("shot ") + kOutDir + (f == 300 ? "/game_5s.png\n" : "/game_30s.png\n");
        }
        auto* gm = app.eng->FindObjectOfType<chef::GameManager>();
        auto* player = app.eng->FindObjectOfType<chef::PlayerScript>();
        ASSERT_TRUE(gm && player);
        if (AdsNetwork::Find() && AdsNetwork::Find()->showingInterstitial()) break;
        if (gm->gameOver && !gm->endedByTimeUp && pending >= 0 && std::getenv("CHEF_BOT_DEBUG")) {
            std::printf("hazard end at frame %d, x %.2f\n", f, player->transform().position().x);
            break;
        }
        // The bot decides on frames 1, 5, 9 and so on and holds its tilt in between, which keeps
        // the script short. After the end the tilt goes level.
        const float want = gm->gameOver ? 0.0f : (f % 4 == 1 ? BotTilt(*app.eng, *player) : tilt);
        if (want != tilt) {
            flush();
            out += "tilt " + FormatTilt(want) + "\n";
            // Only x changes; the other axes keep the values the app had.
            Vec3 g = app.input->acceleration();
            g.x = want;
            app.input->SetAcceleration(g);
            tilt = want;
        }
        // The frame runs after the tilt is set, in the same order as the script's lines.
        app.runner->Frames(1);
        ++pending;
    }
    flush();
    auto* gm = app.eng->FindObjectOfType<chef::GameManager>();
    ASSERT_TRUE(gm && gm->gameOver);
    EXPECT_TRUE(gm->endedByTimeUp) << "the bot caught a hazard; tune it";
    EXPECT_GT(gm->Score(), 0);
    std::printf("recorded a run: score %d, %s, %d items\n", gm->Score(),
                gm->endedByTimeUp ? "time up" : "hazard", gm->createdFood);
    out += kSuffix;
    // Reached only if the assertions above held, so a recording that failed one leaves the old
    // script in place.
    ASSERT_TRUE(Files::WriteAtomic(kScriptPath, out));
}

TEST(ChefRunScript, PlaysAWholeGameThroughTheAdvertToTheResultsAndTheBestScore) {
    // Kept after the run, to look at: the build folder's chef-run/.
    const mugloo_test::RunScript run =
        mugloo_test::LoadRunScript(kScriptPath, kOutDir, "chef-run", "results.png");
    ASSERT_EQ(run.error, "");
    const fs::path& out = run.out;

    mugloo_test::ChefAppHarness app(out / "data", kTestWidth, kTestHeight);
    // The script is played in two parts, so that the game can be inspected and the GIF awaited
    // before the rest runs.
    app::ScriptResult r = app.Run(run.untilResults);
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gm = app.eng->FindObjectOfType<chef::GameManager>();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->endedByTimeUp)
        << "the recorded tilts no longer dodge every hazard: record them again";
    // Kept as a number, because the second part leaves the game scene and the dumps are compared
    // with it later.
    const int score = gm->Score();
    EXPECT_GT(score, 0);
    EXPECT_TRUE(gm->GameOverObject->activeSelf());
    EXPECT_TRUE(Debug::Contains("afterad called in chef"));
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in chef"));

    GifShare* share = mugloo_test::WaitForGif(app);
    ASSERT_TRUE(share) << "the GIF was never ready";
    EXPECT_TRUE(fs::exists(share->fileNamePath));
    EXPECT_GT(fs::file_size(share->fileNamePath), 10000u);
    EXPECT_TRUE(share->_capturePreview->isPlaying());

    r = app.Run(run.fromResults);
    ASSERT_EQ(r.status, 0) << r.message;
    // These come from both parts of the script, so they are checked after the second.
    for (const char* shot : {"title.png", "game_5s.png", "game_30s.png", "advert.png",
                             "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;

    auto results = Files::ReadAll((out / "results.json").string());
    ASSERT_TRUE(results.has_value());
    const Json dump = Json::parse(*results);
    EXPECT_EQ(dump["scene"], "GameSceneChef");
    for (const char* name : {"GameOverObject", "ShareUI", "HighScoreTextObject", "ShareButton"}) {
        const Json* o = FindObject(dump, name);
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE((*o)["active"].get<bool>()) << name;
    }
    EXPECT_FALSE((*FindObject(dump, "InGameUIObject"))["active"].get<bool>());
    EXPECT_EQ((*FindObject(dump, "ResultScore"))["text"], std::to_string(score));
    // The run starts without a stored best, so its score must be the new best, both in the
    // preferences and on the title.
    EXPECT_EQ(dump["prefs"]["highscore-g2"], score);

    auto title = Files::ReadAll((out / "title_after.json").string());
    ASSERT_TRUE(title.has_value());
    const Json after = Json::parse(*title);
    EXPECT_EQ(after["scene"], "MainMenuChef");
    EXPECT_EQ((*FindObject(after, "HighScoreText"))["text"], "HighScore: " + std::to_string(score));
}

}  // namespace

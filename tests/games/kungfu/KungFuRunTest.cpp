// The kung-fu game end to end: scripts play the app headless from the first screen. One plays
// a whole match to "Time's Up", tapping the movement zones to step and turn towards the
// attackers, through the advert to the results, the GIF and the best score; its taps were
// recorded from a bot that watches the attackers (MUGLOO_WRITE_KUNGFU_RUN=1 records them
// again, needed when a change alters the run). The other stands still until an attacker
// reaches the VIP and the match ends in "Game Over".
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "tests/support/RunScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/services/AdsNetwork.h"
#include "engine/ui/Text.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/Her.h"
#include "games/kungfu/KungFuScenes.h"
#include "games/kungfu/MainGame.h"
#include "games/kungfu/Player.h"
#include "games/kungfu/SoulPointDisplay.h"
#include "shell/GifShare.h"
#include "tests/app/AppHarness.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace kungfu_run_test {

const std::string kScriptPath = std::string(MUGLOO_TEST_DATA) + "/../games/kungfu/kungfu_run.txt";
const std::string kLostPath = std::string(MUGLOO_TEST_DATA) + "/../games/kungfu/kungfu_lost.txt";
constexpr const char* kOutDir = "/tmp/mugloo-kungfu";
// Under a sixth of the pixels of the app's default screen: the match depends only on its shape.
constexpr int kTestWidth = 216, kTestHeight = 384;
// Where the zones are tapped (viewport units): the bottom corners of the screen.
constexpr const char* kTapLeft = "tap 0.25 0.12";
constexpr const char* kTapRight = "tap 0.75 0.12";

constexpr const char* kPrefix =
    R"(# The kung-fu game from the first screen to the results, as a player plays it: a whole
# match of stepping and turning towards the attackers, the advert, then the title menu.
#   ./build/mugloo --headless --script tests/games/kungfu/kungfu_run.txt --data-dir /tmp/mugloo-kungfu-run
# Screenshots and dumps go to /tmp/mugloo-kungfu/. The taps were recorded from a bot that
# watches the attackers (tests/games/kungfu/KungFuRunTest.cpp, MUGLOO_WRITE_KUNGFU_RUN=1).

# First start: the age question (10 years: no consent question), then the home screen.
wait 0.5
select ageDropdown 10
wait 1
press ClickOpenGameSelectPanel
wait 0.5
press ClickButtonPlayKungFu
wait 1
shot /tmp/mugloo-kungfu/title.png
press OnClickStart
frames 1
# The match: tap the left or right zone to turn that way and step.
)";

constexpr const char* kSuffix = R"(# Time's up; the advert shows until it is closed.
wait 1
shot /tmp/mugloo-kungfu/advert.png
press CloseAd
wait 3
shot /tmp/mugloo-kungfu/results.png
dump /tmp/mugloo-kungfu/results.json
# Back to the title menu, which shows the new best score.
press onClickBack
wait 1
shot /tmp/mugloo-kungfu/title_after.png
dump /tmp/mugloo-kungfu/title_after.json
)";

// The bot's press for this moment: 0 none, -1 the left zone, +1 the right zone. It guards
// against the attacker that would reach the VIP first: it faces it and steps towards it
// until it stands between that attacker and her.
int BotPress(Engine& eng) {
    auto* player = eng.FindObjectOfType<kungfu::Player>();
    auto* her = eng.FindObjectOfType<kungfu::Her>();
    if (!player || !her) return 0;
    const float px = player->transform().position().x;
    const float hx = her->transform().position().x;
    const kungfu::Attacker* threat = nullptr;
    float soonest = 1e9f;
    for (auto* a : eng.FindObjectsOfType<kungfu::Attacker>()) {
        if (a->gameObject().destroyRequested() || !a->gameObject().transform().parent()) continue;
        const float ax = a->transform().position().x;
        const float t = std::fabs(ax - hx) / std::max(a->_walkSpeed, 0.1f);
        if (t < soonest) {
            soonest = t;
            threat = a;
        }
    }
    if (!threat) {
        // Nothing coming: keep close in front of the VIP.
        if (px < hx + 0.6f) return 1;
        return 0;
    }
    const float ax = threat->transform().position().x;
    const int dir = ax > px ? 1 : -1;
    const kungfu::MOVE want = dir > 0 ? kungfu::MOVE::RIGHT : kungfu::MOVE::LEFT;
    // It is on the VIP's side of the fighter: get between them.
    const bool between = dir > 0 ? px > hx - 0.2f : px < hx + 0.2f;
    if (player->side != want) return dir;
    if (!between || std::fabs(ax - px) > 1.1f) return dir;
    return 0;
}

// An attacker within a stride of the fighter: a moment worth a screenshot.
bool AttackerNearFighter(Engine& eng) {
    auto* player = eng.FindObjectOfType<kungfu::Player>();
    if (!player) return false;
    for (auto* a : eng.FindObjectsOfType<kungfu::Attacker>())
        if (std::fabs(a->transform().position().x - player->transform().position().x) < 1.2f)
            return true;
    return false;
}

using mugloo_test::ReplaceAll;

using mugloo_test::FindObject;

std::string TextOf(const Json& dump, const std::string& name) {
    const Json* o = FindObject(dump, name);
    return o && o->contains("text") ? (*o)["text"].get<std::string>() : "<none>";
}

bool ActiveOf(const Json& dump, const std::string& name) {
    const Json* o = FindObject(dump, name);
    return o && (*o)["active"].get<bool>();
}

TEST(KungFuRunScript, RecordsTheBotsTaps) {
    if (!std::getenv("MUGLOO_WRITE_KUNGFU_RUN"))
        GTEST_SKIP() << "set MUGLOO_WRITE_KUNGFU_RUN=1 to record " << kScriptPath;
    mugloo_test::AppHarness app(mugloo_test::TempRoot() / "mugloo-kungfu-record", kTestWidth,
                                kTestHeight);
    std::string out = kPrefix;
    app::ScriptResult r = app.Run(out, "kungfu");
    ASSERT_EQ(r.status, 0) << r.message;
    long long pending = 0;
    auto flush = [&] {
        if (pending) out += "frames " + std::to_string(pending) + "\n";
        pending = 0;
    };
    bool shotTaken = false;
    int lastPress = -100;
    for (int f = 1; f <= 60 * 62; ++f) {
        auto* gm = app.eng->FindObjectOfType<kungfu::MainGame>();
        ASSERT_TRUE(gm);
        if (gm->IsGameEnd) break;
        if (!shotTaken && f >= 60 * 15 && AttackerNearFighter(*app.eng)) {
            flush();
            out += std::string("shot ") + kOutDir + "/fight.png\n";
            shotTaken = true;
        }
        const int press = f - lastPress >= 9 ? BotPress(*app.eng) : 0;
        if (press) {
            flush();
            const std::string line = press < 0 ? kTapLeft : kTapRight;
            out += line + "\n";
            r = app.Run(line, "kungfu");
            ASSERT_EQ(r.status, 0) << r.message;
            lastPress = f;
            ++f;  // a tap takes two frames
        } else {
            app.runner->Frames(1);
            ++pending;
        }
    }
    flush();
    auto* gm = app.eng->FindObjectOfType<kungfu::MainGame>();
    ASSERT_TRUE(gm && gm->IsGameEnd);
    EXPECT_EQ(gm->GameOverText->text, "Time's Up") << "the bot lost the VIP; tune it";
    const int souls = gm->_soulPointDisplay->GetScore();
    EXPECT_GT(souls, 0);
    std::printf("recorded a match: %d souls, %s\n", souls, gm->GameOverText->text.c_str());
    out += kSuffix;
    ASSERT_TRUE(Files::WriteAtomic(kScriptPath, out));
}

TEST(KungFuRunScript, PlaysAMatchToTimesUpThroughTheAdvertToTheResultsAndTheBest) {
    // Kept after the run, to look at: the build folder's kungfu-run/.
    const mugloo_test::RunScript run =
        mugloo_test::LoadRunScript(kScriptPath, kOutDir, "kungfu-run", "results.png");
    ASSERT_EQ(run.error, "");
    const fs::path& out = run.out;

    mugloo_test::AppHarness app(out / "data", kTestWidth, kTestHeight);
    app::ScriptResult r = app.Run(run.untilResults, "kungfu");
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gm = app.eng->FindObjectOfType<kungfu::MainGame>();
    ASSERT_TRUE(gm);
    ASSERT_TRUE(gm->IsGameEnd);
    EXPECT_EQ(gm->GameOverText->text, "Time's Up")
        << "the recorded taps no longer keep the VIP safe: record them again";
    const int souls = gm->_soulPointDisplay->GetScore();
    EXPECT_GT(souls, 0) << "souls were collected";
    EXPECT_TRUE(gm->GameOverObject->activeSelf());
    EXPECT_TRUE(Debug::Contains("afterad called in kungfu"));
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in kungfu"));
    GifShare* share = mugloo_test::WaitForGif(app);
    ASSERT_TRUE(share) << "the GIF was never ready";
    EXPECT_TRUE(fs::exists(share->fileNamePath));
    EXPECT_GT(fs::file_size(share->fileNamePath), 10000u);

    r = app.Run(run.fromResults, "kungfu");
    ASSERT_EQ(r.status, 0) << r.message;
    for (const char* shot :
         {"title.png", "fight.png", "advert.png", "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;

    const Json dump = app.Json((out / "results.json").string());
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["scene"], kungfu::kGameScene);
    for (const char* name :
         {"GameOverObject", "ShareUI", "ShareButton", "HighScoreText", "HighScoreTextNum"})
        EXPECT_TRUE(ActiveOf(dump, name)) << name;
    EXPECT_FALSE(ActiveOf(dump, "InGameUIObject"));
    EXPECT_EQ(TextOf(dump, "GameOverText"), "Time's Up");
    EXPECT_EQ(TextOf(dump, "HighScoreText"), "New best!");
    EXPECT_EQ(TextOf(dump, "HighScoreTextNum"), std::to_string(souls));
    EXPECT_EQ(dump["prefs"]["highscore-g4"], souls);

    const Json after = app.Json((out / "title_after.json").string());
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["scene"], kungfu::kTitleScene);
    EXPECT_EQ(TextOf(after, "HighScoreText"), "Highscore: " + std::to_string(souls));
}

TEST(KungFuRunScript, AnAttackerReachesTheVipAndTheMatchEndsInGameOver) {
    auto text = Files::ReadAll(kLostPath);
    ASSERT_TRUE(text.has_value()) << kLostPath;
    const fs::path out = fs::path(MUGLOO_BINARY_DIR) / "kungfu-lost";
    fs::remove_all(out);
    mugloo_test::AppHarness app(out / "data", kTestWidth, kTestHeight);
    app::ScriptResult r =
        app.Run(ReplaceAll(*text, "/tmp/mugloo-kungfu-lost", out.string()), "kungfu");
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gm = app.eng->FindObjectOfType<kungfu::MainGame>();
    ASSERT_TRUE(gm && gm->IsGameEnd);
    EXPECT_EQ(gm->GameOverText->text, "Game Over");
    EXPECT_FALSE(app.eng->FindObjectOfType<kungfu::Her>()) << "the VIP vanished";
    EXPECT_FALSE(Debug::Contains("afterad called in kungfu")) << "no advert: results at once";
    ASSERT_TRUE(mugloo_test::WaitForGif(app));
    const Json dump = app.Json((out / "results.json").string());
    ASSERT_TRUE(dump.is_object());
    EXPECT_TRUE(ActiveOf(dump, "GameOverObject"));
    EXPECT_FALSE(ActiveOf(dump, "WarningHUD"));
    EXPECT_EQ(TextOf(dump, "GameOverText"), "Game Over");
    EXPECT_EQ(TextOf(dump, "HighScoreText"), "Score: ");
    EXPECT_TRUE(fs::exists(out / "lost.png"));
    EXPECT_TRUE(fs::exists(out / "results.png"));
}

}  // namespace kungfu_run_test

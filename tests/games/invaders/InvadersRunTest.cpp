// The invaders game end to end: a script plays the app headless from the home screen through
// three waves (bombs dropped on each, the first two cleared while the finger sweeps the ship),
// two visits to the shop, a pause with a bomb burning, the loss of the last life in the third
// wave, the advert and the results with the GIF, then the title menu with the best wave. A
// second run shows a black hole pulling a wave's sparks and shots.
#include <gtest/gtest.h>

#include "tests/support/RunScript.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Engine.h"
#include "games/invaders/Blackhole.h"
#include "games/invaders/BombManager.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/GameOverUIHandler.h"
#include "games/invaders/InvadersScenes.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/Round.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"
#include "shell/GifShare.h"
#include "tests/app/AppHarness.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kInvadersScriptPath =
    std::string(MUGLOO_TEST_DATA) + "/../games/invaders/invaders_run.txt";
constexpr const char* kInvadersOutDir = "/tmp/mugloo-invaders";

using mugloo_test::ReplaceAll;

using mugloo_test::FindObject;

TEST(InvadersRunScript, BombsTwoWavesShopsTwiceBreaksTheFirstBossPartAndShowsTheResults) {
    // Kept after the run, to look at: the build folder's invaders-run/.
    const mugloo_test::RunScript run = mugloo_test::LoadRunScript(
        kInvadersScriptPath, kInvadersOutDir, "invaders-run", "results.png");
    ASSERT_EQ(run.error, "");
    const fs::path& out = run.out;

    // A quarter of the default screen's pixels: the world depends only on the screen's shape.
    mugloo_test::AppHarness app(out / "data", 270, 480);
    app::ScriptResult r = app.Run(run.untilResults, "invaders");
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gm = app.eng->FindObjectOfType<Invaders::GameManager>();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->gameOver()) << "the ship outlived the boss's walker: the script needs more time";
    EXPECT_EQ(gm->currentRoundIndex(), 2) << "the first two waves were not cleared";
    EXPECT_EQ(PlayerPrefs::GetInt("rounds"), 2);
    // The purchases of both visits: each price doubled once per purchase, a pip lit for each.
    // The shop panel is hidden now: look through every object.
    auto find = [&](const char* name) -> Invaders::ShopPurchaseActionableImpl* {
        for (const auto& o : app.eng->objects())
            if (o && o->name == name) return o->GetComponent<Invaders::ShopPurchaseActionableImpl>();
        return nullptr;
    };
    const struct {
        const char* name;
        int cost, usesLeft;
    } bought[] = {{"BuyBomb", 40, 2}, {"BuyFireRate", 20, 3}, {"BuyLife", 40, 1}, {"BuyShield", 20, 3}};
    for (const auto& b : bought) {
        SCOPED_TRACE(b.name);
        Invaders::ShopPurchaseActionableImpl* item = find(b.name);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->cost, b.cost);
        EXPECT_EQ(item->usesLeft(), b.usesLeft);
    }
    // One bomb to start with and two bought: all three dropped.
    auto* bombs = app.eng->FindObjectOfType<Invaders::BombManager>();
    ASSERT_TRUE(bombs);
    EXPECT_EQ(bombs->bombCount(), 0);
    auto* over = app.eng->FindObjectOfType<Invaders::GameOverUIHandler>();
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->shown());
    EXPECT_TRUE(Debug::Contains("afterad called in invaders"));
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in invaders"));

    GifShare* share = mugloo_test::WaitForGif(app);
    ASSERT_TRUE(share) << "the GIF was never ready";
    EXPECT_TRUE(fs::exists(share->fileNamePath));
    EXPECT_GT(fs::file_size(share->fileNamePath), 10000u);

    r = app.Run(run.fromResults, "invaders");
    ASSERT_EQ(r.status, 0) << r.message;
    for (const char* shot : {"home.png", "title.png", "bomb_fuse.png", "bomb_blast.png", "shop.png",
                             "shop_bought.png", "pause.png", "wave2.png", "boss.png", "boss_walker.png", "advert.png",
                             "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;

    // The bomb counter as the waves went: the first bomb burning, one bought, and a bomb
    // still burning under the pause menu (the pause holds its fuse).
    const struct {
        const char* dump;
        const char* counter;
        bool bombBurning;
    } moments[] = {{"bomb_fuse.json", "x0", true}, {"shop_bought.json", "x1", false}, {"pause.json", "x0", true}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.dump);
        auto text = Files::ReadAll((out / m.dump).string());
        ASSERT_TRUE(text.has_value());
        const Json d = Json::parse(*text);
        const Json* counter = FindObject(d, "BombText");
        ASSERT_TRUE(counter);
        EXPECT_EQ((*counter)["text"], m.counter);
        const Json* bomb = FindObject(d, Invaders::kBombTemplate);
        EXPECT_EQ(bomb != nullptr && (*bomb)["active"].get<bool>(), m.bombBurning);
    }

    // The boss of the third wave: both parts in the fight over the grid, the grid switched off
    // in a pause, then the platform broken and the walker, next in its chain, fighting on.
    const struct {
        const char* dump;
        bool platform, walker, grid;
    } boss[] = {{"boss.json", true, true, true},
                {"grid_off.json", true, true, false},
                {"boss_walker.json", false, true, false}};
    for (const auto& b : boss) {
        SCOPED_TRACE(b.dump);
        const Json d = app.Json((out / b.dump).string());
        ASSERT_TRUE(d.is_object());
        const Json* platform = FindObject(d, "BossPlatform");
        const Json* walker = FindObject(d, "BossWalker");
        EXPECT_EQ(platform != nullptr && (*platform)["active"].get<bool>(), b.platform);
        ASSERT_TRUE(walker);
        EXPECT_EQ((*walker)["active"].get<bool>(), b.walker);
        EXPECT_EQ(FindObject(d, "GridLines") != nullptr, b.grid);
        EXPECT_EQ(d["prefs"].value("GridStatus", 1), b.grid ? 1 : 0);
    }

    auto results = Files::ReadAll((out / "results.json").string());
    ASSERT_TRUE(results.has_value());
    const Json dump = Json::parse(*results);
    EXPECT_EQ(dump["scene"], "GameSceneInvaders");
    for (const char* name : {"GameOverObject", "ShareUI", "ShareButton"}) {
        const Json* o = FindObject(dump, name);
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE((*o)["active"].get<bool>()) << name;
    }
    EXPECT_EQ((*FindObject(dump, "ResultRound"))["text"], "3");
    EXPECT_EQ((*FindObject(dump, "BestText"))["text"], "Best: 2 waves");
    EXPECT_EQ(dump["prefs"]["rounds"], 2);

    auto title = Files::ReadAll((out / "title_after.json").string());
    ASSERT_TRUE(title.has_value());
    const Json after = Json::parse(*title);
    EXPECT_EQ(after["scene"], "MainMenuInvaders");
    EXPECT_EQ((*FindObject(after, "BestRoundText"))["text"], "Best: 2 waves");
}

// A black hole of the later waves, brought into the first one: it sprays its spiral and pulls
// the sparks and the ship's shots while the ship sweeps under it; shot at, it shrinks.
TEST(InvadersRunScript, ABlackHolePullsAWavesSparksAndShots) {
    // A folder of its own: the tests may run side by side.
    const fs::path out = fs::path(MUGLOO_BINARY_DIR) / "invaders-blackhole";
    fs::remove_all(out);
    mugloo_test::AppHarness app(out / "data", 270, 480);
    ASSERT_TRUE(app.Play("wait 0.5\nselect ageDropdown 10\nwait 1\nload GameSceneInvaders\nwait 1\n"));
    auto* gm = app.eng->FindObjectOfType<Invaders::GameManager>();
    ASSERT_TRUE(gm && gm->currentRound());
    // Under the wave's round, as the later waves hold theirs: it goes when the wave does.
    GameObject* o = app.eng->Instantiate(Invaders::kBlackHoleTemplate, {0.9f, -0.4f, 0}, {},
                                         &gm->currentRound()->transform());
    ASSERT_TRUE(o);
    o->transform().SetLocalPosition({-1.0f, -1.1f, 0});
    Ref<Invaders::Blackhole> hole = o->GetComponent<Invaders::Blackhole>();
    const int hitPoints = hole->currentHitPoints();
    ASSERT_TRUE(app.Play("wait 2.5\ntouch down 0 0.1 0.2\nwait 3\n"
                         "shot " + (out / "blackhole.png").string() + "\n"));
    ASSERT_TRUE(hole) << "shot down too soon to be seen";
    EXPECT_LT(hole->currentHitPoints(), hitPoints) << "the ship's shots fall into it";
    // Its spray, the sparks it pulls in: many of them live around it.
    int near = 0;
    for (Invaders::Particle* p : Invaders::ParticleFactory::GetLiveParticles())
        if (Vec3::Distance(p->position, hole->transform().position()) < 1.5f) ++near;
    EXPECT_GE(near, 8);
    EXPECT_TRUE(fs::exists(out / "blackhole.png"));
}

}  // namespace

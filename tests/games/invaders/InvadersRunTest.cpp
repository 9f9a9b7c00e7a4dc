// The invaders game end to end: a script plays the app headless from the title menu through the
// first wave (shot down while the finger sweeps the ship), the break, the loss of the last
// life in the second wave, the advert and the results with the GIF, then the title menu with
// the best wave.
#include <gtest/gtest.h>

#include "tests/support/DumpQuery.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/Files.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/GameOverUIHandler.h"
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
constexpr const char* kInvadersResultsShot = "shot /tmp/mugloo-invaders/results.png";

using mugloo_test::ReplaceAll;

using mugloo_test::FindObject;

TEST(InvadersRunScript, ClearsAWaveLosesTheShipAndShowsTheResultsTheGifAndTheBestWave) {
    auto text = Files::ReadAll(kInvadersScriptPath);
    ASSERT_TRUE(text.has_value()) << kInvadersScriptPath;
    // Kept after the run, to look at: the build folder's invaders-run/.
    const fs::path out = fs::path(MUGLOO_BINARY_DIR) / "invaders-run";
    fs::remove_all(out);
    const std::string script = ReplaceAll(*text, kInvadersOutDir, out.string());
    const size_t split = script.find(ReplaceAll(kInvadersResultsShot, kInvadersOutDir, out.string()));
    ASSERT_NE(split, std::string::npos);

    // A quarter of the default screen's pixels: the world depends only on the screen's shape.
    mugloo_test::AppHarness app(out / "data", 270, 480);
    app::ScriptResult r = app.Run(script.substr(0, split), "invaders");
    ASSERT_EQ(r.status, 0) << r.message;
    auto* gm = app.eng->FindObjectOfType<Invaders::GameManager>();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->gameOver()) << "the ship outlived the second wave: the script needs more time";
    EXPECT_EQ(gm->currentRoundIndex(), 1) << "the first wave was not cleared";
    EXPECT_EQ(PlayerPrefs::GetInt("rounds"), 1);
    // Two purchases in the shop: each item's price doubled and one pip lit.
    // The shop panel is hidden now: look through every object.
    auto find = [&](const char* name) -> Invaders::ShopPurchaseActionableImpl* {
        for (const auto& o : app.eng->objects())
            if (o && o->name == name) return o->GetComponent<Invaders::ShopPurchaseActionableImpl>();
        return nullptr;
    };
    for (Invaders::ShopPurchaseActionableImpl* item : {find("BuySpeed"), find("BuyFireRate")}) {
        ASSERT_TRUE(item);
        EXPECT_EQ(item->cost, 20);
        EXPECT_EQ(item->usesLeft(), 3);
    }
    auto* over = app.eng->FindObjectOfType<Invaders::GameOverUIHandler>();
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->shown());
    EXPECT_TRUE(Debug::Contains("afterad called in invaders"));
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in invaders"));

    // The GIF is encoded on worker threads: give it real time.
    GifShare* share = app.eng->FindObjectOfType<GifShare>();
    ASSERT_TRUE(share);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(share->ShareButton && share->ShareButton->activeSelf()) &&
           std::chrono::steady_clock::now() < until) {
        app.runner->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(share->ShareButton->activeSelf()) << "the GIF was never ready";
    EXPECT_TRUE(fs::exists(share->fileNamePath));
    EXPECT_GT(fs::file_size(share->fileNamePath), 10000u);

    r = app.Run(script.substr(split), "invaders");
    ASSERT_EQ(r.status, 0) << r.message;
    for (const char* shot : {"title.png", "wave1.png", "break.png", "shop_bought.png", "wave2.png", "pause.png", "advert.png",
                             "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;

    auto results = Files::ReadAll((out / "results.json").string());
    ASSERT_TRUE(results.has_value());
    const Json dump = Json::parse(*results);
    EXPECT_EQ(dump["scene"], "GameSceneInvaders");
    for (const char* name : {"GameOverObject", "ShareUI", "ShareButton"}) {
        const Json* o = FindObject(dump, name);
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE((*o)["active"].get<bool>()) << name;
    }
    EXPECT_EQ((*FindObject(dump, "ResultRound"))["text"], "2");
    EXPECT_EQ((*FindObject(dump, "BestText"))["text"], "Best: 1 wave");
    EXPECT_EQ(dump["prefs"]["rounds"], 1);

    auto title = Files::ReadAll((out / "title_after.json").string());
    ASSERT_TRUE(title.has_value());
    const Json after = Json::parse(*title);
    EXPECT_EQ(after["scene"], "MainMenuInvaders");
    EXPECT_EQ((*FindObject(after, "BestRoundText"))["text"], "Best: 1 wave");
}

}  // namespace

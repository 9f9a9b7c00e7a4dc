// The people counter end to end: a script plays the app headless from the home screen through
// the game list and the title menu, counts round 1 right and round 2 wrong, closes the advert
// and looks at the results and the title menu. The counts hold for the app's seed (1), so the
// same script always plays the same game.
#include <gtest/gtest.h>

#include "tests/support/RunScript.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "engine/Files.h"
#include "games/counter/CounterScenes.h"
#include "games/counter/GameManagerCounter.h"
#include "shell/GifShare.h"
#include "tests/app/AppHarness.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace counter_run_test {

const std::string kScriptPath =
    std::string(MUGLOO_TEST_DATA) + "/../games/counter/counter_run.txt";
constexpr const char* kOutDir = "/tmp/mugloo-counter";
// A quarter of the default screen's pixels: the game's logic depends only on its shape.
constexpr int kWidth = 270, kHeight = 480;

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

Json Read(const fs::path& file) {
    auto text = Files::ReadAll(file.string());
    return text ? Json::parse(*text, nullptr, false) : Json();
}

TEST(CounterRunScript, CountsRoundOneRightAndRoundTwoWrongAndEndsWithScoreOne) {
    // Kept after the run, to look at: the build folder's counter-run/.
    const mugloo_test::RunScript run =
        mugloo_test::LoadRunScript(kScriptPath, kOutDir, "counter-run", "results.png");
    ASSERT_EQ(run.error, "");
    const fs::path& out = run.out;

    mugloo_test::AppHarness app(out / "data", kWidth, kHeight);
    app::ScriptResult r = app.Run(run.untilResults, "counter");
    ASSERT_EQ(r.status, 0) << r.message;

    // The game list offers the game (no "Coming soon" on its tile).
    const Json games = Read(out / "games.json");
    ASSERT_TRUE(FindObject(games, "ClickButtonPlayPeopleCounter"));
    for (const Json& o : games["objects"])
        EXPECT_EQ(o["path"].get<std::string>().find("ClickButtonPlayPeopleCounter/Soon"),
                  std::string::npos);

    const Json mid = Read(out / "mid_round.json");
    EXPECT_EQ(mid["scene"], counter::kGameScene);
    EXPECT_EQ(TextOf(mid, "CounterText"), "5");
    bool walkers = false;
    for (const Json& o : mid["objects"])
        walkers |= o["name"].get<std::string>().rfind("CounterGood", 0) == 0;
    EXPECT_TRUE(walkers) << "good characters on the street";

    EXPECT_EQ(TextOf(Read(out / "yay.json"), "RoundDisplayText"),
              "Yay!\n Number counted: 5\n Actual number: 5");
    const Json advert = Read(out / "advert.json");
    const std::string boo = TextOf(advert, "RoundDisplayText");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(boo, m, std::regex("Boo!\n Number counted: 2\n Actual number: (\\d+)")))
        << boo;
    EXPECT_NE(m[1], "2");
    EXPECT_TRUE(ActiveOf(advert, "GameOverTitle"));
    EXPECT_FALSE(ActiveOf(advert, "GameOverObject")) << "the advert comes first";

    auto* gm = app.eng->FindObjectOfType<counter::GameManagerCounter>();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->finalRound, 1);
    EXPECT_EQ(gm->currentRound, 2);

    GifShare* share = mugloo_test::WaitForGif(app);
    ASSERT_TRUE(share) << "the GIF was never ready";
    EXPECT_TRUE(share->_capturePreview->isPlaying());
    auto bytes = Files::ReadAll(share->fileNamePath);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->substr(0, 6), "GIF89a");
    // The last round's 3-second window, at 15 frames a second.
    bool windowed = false;
    for (const std::string& line : Debug::Lines()) {
        std::smatch f;
        if (std::regex_search(line, f, std::regex("capture results ok .*\\((\\d+) frames")))
            windowed = std::abs(std::stoi(f[1]) - 45) <= 2;
    }
    EXPECT_TRUE(windowed) << "a GIF of the round's window";

    r = app.Run(run.fromResults, "counter");
    ASSERT_EQ(r.status, 0) << r.message;
    const Json results = Read(out / "results.json");
    EXPECT_EQ(results["scene"], counter::kGameScene);
    for (const char* name : {"GameOverObject", "ShareUI", "HighScoreText", "ShareButton"})
        EXPECT_TRUE(ActiveOf(results, name)) << name;
    EXPECT_FALSE(ActiveOf(results, "InGameUIObject"));
    EXPECT_FALSE(ActiveOf(results, "RoundDisplayPanel")) << "the verdict has gone";
    EXPECT_EQ(TextOf(results, "ScoreLine"), "New Highscore: 1");
    EXPECT_EQ(TextOf(results, "BestText"), "Highscore: 1");
    EXPECT_EQ(results["prefs"]["highscore-g6"], 1);

    const Json title = Read(out / "title_after.json");
    EXPECT_EQ(title["scene"], counter::kTitleScene);
    EXPECT_EQ(TextOf(title, "HighScoreText"), "Highscore: 1");

    for (const char* shot : {"games.png", "title.png", "round1.png", "mid_round.png", "yay.png",
                             "round2.png", "advert.png", "boo.png", "results.png",
                             "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;
}

}  // namespace counter_run_test

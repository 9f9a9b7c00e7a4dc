// The flappy game end to end through the program: a script starts at the first screen, opens
// the flappy title menu, starts a game, taps the flyer through some gaps, crashes it into a
// pipe, closes the advert and looks at the results and the title menu. The taps come from a
// bot that plays the same script in-process first (same seed, same screen), watching the
// pipes; the program then plays the recorded script on its own.
#include "tests/support/TempDir.h"
#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/support/DumpQuery.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FlappyAppHarness.h"
#include "engine/Files.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/flappy/FlappyScenes.h"
#include "games/flappy/GameManagerFlappy.h"
#include "games/flappy/ObjectMoveFlappy.h"
#include "games/flappy/PlayerScriptFlappy.h"

extern char** environ;

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Gaps the bot flies through before it steers into a pipe.
constexpr int kGapsToPass = 3;
// The screen of both runs (portrait as given; the game turns it landscape, 640 x 400).
constexpr int kWidth = 360, kHeight = 640;

std::string Prefix(const std::string& out) {
    return "# The flappy game from the first screen to the results, as a player plays it.\n"
           "# First start: the age question (10 years: no consent question).\n"
           "wait 0.5\n"
           "select ageDropdown 10\n"
           "wait 1\n"
           "load MainMenuFlappy\n"
           "wait 1\n"
           "shot " +
           out +
           "/title.png\n"
           "press OnClickStart\n"
           "frames 1\n"
           "# Taps on the sky, wherever no pipe or button is.\n";
}

std::string Suffix(const std::string& out) {
    return "# Crashed: the advert comes half a second later and shows until it is closed.\n"
           "frames 18\n"
           "shot " +
           out +
           "/crash.png\n"
           "wait 1\n"
           "shot " +
           out +
           "/advert.png\n"
           "press CloseAd\n"
           "wait 4\n"
           "shot " +
           out +
           "/results.png\n"
           "dump " +
           out +
           "/results.json\n"
           "# Back to the title menu, which shows the last score and the best.\n"
           "press onClickBack\n"
           "wait 1\n"
           "shot " +
           out +
           "/title_after.png\n"
           "dump " +
           out + "/title_after.json\n";
}

// Where the bot taps: points of the view (viewport units) away from the mute button.
const char* const kTapSpots[] = {"0.5 0.5",  "0.8 0.5", "0.2 0.5", "0.65 0.7",
                                 "0.35 0.3", "0.9 0.3", "0.1 0.75"};

// A tap spot with no collider near it now, or null.
const char* FreeSpot() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    for (const char* spot : kTapSpots) {
        float vx = 0, vy = 0;
        std::sscanf(spot, "%f %f", &vx, &vy);
        const Vec3 w = cam->ViewportToWorldPoint({vx, vy, 0});
        // The pipes drift a little before the tap is seen: keep a margin.
        if (!Physics2D::OverlapCircle({w.x, w.y}, 0.5f, Physics2D::AllLayers)) return spot;
    }
    return nullptr;
}

// Whether the bot flaps now: it keeps the flyer a little under the centre of the next gap
// and, once it has passed enough gaps, climbs into the next upper pipe.
bool BotFlaps(Engine& eng, flappy::PlayerScriptFlappy& p, int score) {
    const Vec3 pos = p.transform().position();
    const float vy = p.rigidBody->velocity().y;
    float gapY = 0;
    float nearest = 1e9f;
    for (auto* move : eng.FindObjectsOfType<flappy::ObjectMoveFlappy>()) {
        const Vec3 q = move->transform().position();
        // Still ahead of the flyer's tail (the pipes are 1.8 wide, the flyer 1.3).
        if (q.x + 0.9f > pos.x - 0.7f && q.x < nearest) {
            nearest = q.x;
            gapY = q.y;
        }
    }
    const float target = score >= kGapsToPass ? gapY + 2.8f : gapY - 0.3f;
    return vy <= 0 && pos.y < target;
}

struct Outcome {
    int status = -1;
    std::string err;
};

Outcome RunProgram(const std::vector<std::string>& args, const fs::path& errFile) {
    std::vector<std::string> argv = args;
    std::vector<char*> av, ev;
    for (auto& a : argv) av.push_back(a.data());
    av.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back("SDL_AUDIODRIVER=dummy");
    for (auto& e : env) ev.push_back(e.data());
    ev.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    Outcome out;
    pid_t pid = 0;
    if (posix_spawn(&pid, av[0], &fa, nullptr, av.data(), ev.data()) == 0) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        out.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    posix_spawn_file_actions_destroy(&fa);
    out.err = Files::ReadAll(errFile.string()).value_or("");
    return out;
}

using mugloo_test::FindObject;

std::string TextOf(const Json& dump, const std::string& name) {
    const Json* o = FindObject(dump, name);
    return o && o->contains("text") ? (*o)["text"].get<std::string>() : "<none>";
}

bool ActiveOf(const Json& dump, const std::string& name) {
    const Json* o = FindObject(dump, name);
    return o && (*o)["active"].get<bool>();
}

bool LogHas(const Json& dump, const std::string& text) {
    for (const Json& l : dump["log"])
        if (l.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(FlappyRunScript, TheProgramFlapsThroughGapsCrashesAndShowsTheResultsAndTheBest) {
    const std::string program = std::string(MUGLOO_BINARY_DIR) + "/mugloo";
    if (!fs::exists(program)) GTEST_SKIP() << "mugloo is not built: " << program;
    const fs::path out =
        mugloo_test::TempRoot() / ("mugloo-flappy-run-" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);

    // The bot plays in-process and the script is written as it goes.
    std::string script = Prefix(out.string());
    int score = 0;
    int obstaclesMet = 0;
    {
        mugloo_test::FlappyAppHarness app(out / "record-data", kWidth, kHeight);
        app::ScriptResult r = app.Run(script);
        ASSERT_EQ(r.status, 0) << r.message;
        long long pending = 0;
        auto flush = [&] {
            if (pending) script += "frames " + std::to_string(pending) + "\n";
            pending = 0;
        };
        int lastTap = -100;
        bool shotTaken = false;
        for (int f = 0; f < 60 * 40; ++f) {
            auto* gm = app.eng->FindObjectOfType<flappy::GameManagerFlappy>();
            auto* player = app.eng->FindObjectOfType<flappy::PlayerScriptFlappy>();
            ASSERT_TRUE(gm && player);
            if (player->dead) break;
            if (!shotTaken && gm->Score() >= 2) {
                flush();
                script += "shot " + (out / "game.png").string() + "\n";
                shotTaken = true;
            }
            const char* spot = nullptr;
            if (f - lastTap >= 6 && BotFlaps(*app.eng, *player, gm->Score())) spot = FreeSpot();
            if (spot) {
                flush();
                const std::string line = std::string("tap ") + spot;
                script += line + "\n";
                r = app.Run(line);
                ASSERT_EQ(r.status, 0) << r.message;
                lastTap = f;
                f += 1;  // a tap takes two frames
            } else {
                app.runner->Frames(1);
                ++pending;
            }
        }
        flush();
        auto* gm = app.eng->FindObjectOfType<flappy::GameManagerFlappy>();
        auto* player = app.eng->FindObjectOfType<flappy::PlayerScriptFlappy>();
        ASSERT_TRUE(gm && player);
        ASSERT_TRUE(player->dead) << "the bot never crashed";
        score = gm->Score();
        obstaclesMet = gm->createdObjects;
        ASSERT_EQ(score, kGapsToPass) << "the bot missed a gap: tune it";
        EXPECT_GE(player->transform().position().y, -3.0f)
            << "it crashed into a pipe, not the ground";
    }
    script += Suffix(out.string());
    const fs::path scriptFile = out / "flappy_run.txt";
    ASSERT_TRUE(Files::WriteAtomic(scriptFile.string(), script));

    // The program plays the recorded script by itself.
    const fs::path data = out / "data";
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    Outcome o = RunProgram({program, "--headless", "--size", size, "--script", scriptFile.string(),
                            "--data-dir", data.string()},
                           out / "stderr.txt");
    ASSERT_EQ(o.status, 0) << o.err;

    auto resultsText = Files::ReadAll((out / "results.json").string());
    ASSERT_TRUE(resultsText.has_value());
    const Json results = Json::parse(*resultsText);
    EXPECT_EQ(results["scene"], flappy::kGameScene);
    EXPECT_TRUE(ActiveOf(results, "GameOverObject"));
    EXPECT_FALSE(ActiveOf(results, "InGameUIObject"));
    EXPECT_EQ(TextOf(results, "ResultScoreText"), std::to_string(score))
        << "the program's run differs from the recorded one";
    EXPECT_EQ(TextOf(results, "HighScoreText"), "Highscore: " + std::to_string(score));
    EXPECT_TRUE(ActiveOf(results, "HighScoreTextObject")) << "a first best score is new";
    EXPECT_TRUE(ActiveOf(results, "ShareButton")) << "the GIF is ready";
    EXPECT_FALSE(ActiveOf(results, "GeneratingPreviewMsg"));
    EXPECT_EQ(results["prefs"]["highscore-g1"], score);
    EXPECT_FALSE(results["prefs"].contains("Score")) << "only the title menu stores it";
    EXPECT_TRUE(LogHas(results, "afterad called in flappy"));
    EXPECT_TRUE(LogHas(results, "GameEndAfterAd called in flappy"));
    EXPECT_TRUE(LogHas(results, "capture results ok"));
    EXPECT_GE(obstaclesMet, kGapsToPass + 1);

    // The GIF of the game is in the data directory.
    const fs::path gif = data / "gifresult" / "result-tempcapt.gif";
    auto bytes = Files::ReadAll(gif.string());
    ASSERT_TRUE(bytes.has_value()) << gif;
    EXPECT_EQ(bytes->substr(0, 6), "GIF89a");
    EXPECT_GT(bytes->size(), 10000u);

    auto titleText = Files::ReadAll((out / "title_after.json").string());
    ASSERT_TRUE(titleText.has_value());
    const Json title = Json::parse(*titleText);
    EXPECT_EQ(title["scene"], flappy::kTitleScene);
    EXPECT_EQ(TextOf(title, "scoreLabel"), "Score: " + std::to_string(score));
    EXPECT_EQ(TextOf(title, "bestScoreLabel"), "HighScore: " + std::to_string(score));
    EXPECT_EQ(title["prefs"]["Score"], score);

    for (const char* shot :
         {"title.png", "game.png", "advert.png", "results.png", "title_after.png"})
        EXPECT_TRUE(fs::exists(out / shot)) << shot;
    // MUGLOO_KEEP_FLAPPY_RUN=1 keeps the script, screenshots and dumps to look at.
    if (!::testing::Test::HasFailure() && !std::getenv("MUGLOO_KEEP_FLAPPY_RUN"))
        fs::remove_all(out);
    else
        std::printf("flappy run kept in %s\n", out.c_str());
}

}  // namespace

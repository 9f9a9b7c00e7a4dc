// Cost of a frame in every scene of the app, on one core: the whole app as `mugloo --headless`
// builds it, each scene reached as a player reaches it (or loaded by name; a game's results with
// the game ended at once), then the median CPU
// time of a frame (simulation and drawing) over N frames, at 540 x 960 and 1080 x 1920 (scenes
// of a fixed landscape shape keep the same longer side). Then how the cost of drawing grows
// with the number of sprites on the screen, moving and standing still; last, big frames drawn in
// bands on several cores (unpinned, wall time).
// Usage: bench_scenes [FRAMES [SCENE]]   (default 120 frames, every scene; SCENE picks those
// whose label contains it and skips the sprite table; the thread is pinned to its core)
#include "app/Scenes.h"

#include <sched.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Runner.h"
#include "bench/BenchTiming.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsSdk.h"
#include "tests/app/GameEnds.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Wall-clock time instead of this thread's CPU time (for drawing on several threads).
bool g_wall = false;

double ThreadMs() {
    timespec t{};
    clock_gettime(g_wall ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median CPU time of `frames` calls of `step`.
double MedianMs(int frames, const std::function<void()>& step) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t0 = ThreadMs();
        step();
        ms.push_back(ThreadMs() - t0);
    }
    return bench::Median(std::move(ms));
}

struct SceneCase {
    const char* label;
    const char* script;    // from the home screen, after consent
    bool results = false;  // then the game is ended at once and its results come in
};

// How each scene is reached from home. Game scenes are loaded by name, as the title's start
// button does after its own checks.
const std::vector<SceneCase>& Cases() {
    static const std::vector<SceneCase> cases = {
        {"home", ""},
        {"game list (panel open)", "press ClickOpenGameSelectPanel\nframes 30\n"},
        {"create character", "load CreateCharacterScene\nframes 3\n"},
        {"players", "load PlayersScene\nframes 3\n"},
        {"chef title", "load MainMenuChef\nframes 3\n"},
        {"chef game", "load GameSceneChef\nframes 3\n"},
        {"jet pack title", "load MainMenuFlappy\nframes 3\n"},
        {"jet pack game", "load GameSceneFlappy\nframes 3\n"},
        {"whack-a-mole title", "load WAMStartMenu\nframes 3\n"},
        {"whack-a-mole game", "load WAMGame\nframes 3\n"},
        {"goalkeeper title", "load MainMenuGoalkeeper\nframes 3\n"},
        {"goalkeeper game", "load GameSceneGoalkeeper\nframes 3\n"},
        {"kung-fu title", "load MainMenuKungFu\nframes 3\n"},
        {"kung-fu game", "load GameSceneKungFu\nframes 3\n"},
        {"people counter title", "load MainMenuPeopleCounter\nframes 3\n"},
        {"people counter game", "load GameScenePeopleCounter\nframes 3\n"},
        {"ninja title", "load MainMenuNinja\nframes 3\n"},
        {"ninja game", "load GameSceneNinja\nframes 3\n"},
        {"invaders title", "load MainMenuInvaders\nframes 3\n"},
        {"invaders game", "load GameSceneInvaders\nframes 3\n"},
        {"chef results", "load GameSceneChef\nframes 3\n", true},
        {"jet pack results", "load GameSceneFlappy\nframes 3\n", true},
        {"whack-a-mole results", "load WAMGame\nframes 3\n", true},
        {"goalkeeper results", "load GameSceneGoalkeeper\nframes 3\n", true},
        {"kung-fu results", "load GameSceneKungFu\nframes 3\n", true},
        {"people counter results", "load GameScenePeopleCounter\nframes 3\n", true},
        {"ninja results", "load GameSceneNinja\nframes 3\n", true},
        {"invaders results", "load GameSceneInvaders\nframes 3\n", true},
    };
    return cases;
}

// One app at w x h, brought to the case's scene; the median frame there.
double SceneFrame(const fs::path& dir, const SceneCase& c, int w, int h, int frames,
                  std::string& shape) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    Application::SetDataDirectory(dir.string());
    Application::ClearQuit();
    Debug::Clear();
    Random::InitState(1);
    AdsNetwork::ResetForTesting();
    AdsSdk::ResetForTesting();
    AdsNetwork::SetMode("fill");
    PreferenceStore prefs(Application::preferencesPath());
    PlayerPrefs::Use(&prefs);
    double result = -1;
    {
        Engine eng;
        app::Options options;
        options.headless = true;
        app::AddSubsystems(eng, options, Renderer::CreateHeadless(w, h));
        app::RegisterAll(eng);
        eng.LoadScene(0);
        eng.ProcessPendingSceneLoad();
        app::Runner runner(eng);
        const std::string script =
            std::string("frames 3\nselect ageDropdown 21\nframes 3\npress gdprClickYes\nwait 1\n") +
            c.script;
        app::ScriptResult r = runner.RunScript(script, c.label);
        if (r.status == 0 && c.results && !game_ends::ToResults(eng, [&](const std::string& s) {
                r = runner.RunScript(s, c.label);
                return r.status == 0;
            })) {
            r.status = r.status ? r.status : 1;
            r.message = r.message.empty() ? "no game to end" : r.message;
        }
        Renderer* ren = eng.GetSubsystem<Renderer>();
        if (r.status == 0 && ren) {
            shape = std::to_string(ren->width()) + "x" + std::to_string(ren->height());
            result = MedianMs(frames, [&] { eng.Tick(1.0 / 60); });
        } else {
            std::fprintf(stderr, "%s: %s\n", c.label, r.message.c_str());
        }
    }
    PlayerPrefs::Use(nullptr);
    return result;
}

// A disc with a soft edge, like the game art.
SpritePtr Disc(Color c) {
    Bitmap b(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            uint8_t* p = b.At(x, y);
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = static_cast<uint8_t>(Mathf::Clamp01(31 - d) * 255);
        }
    return Sprite::Create(Texture::FromBitmap(std::move(b)), 100);
}

// n sprites over a solid background at w x h: the median Render() while they move (each frame)
// and while they stand still.
void SpriteFrames(int n, int w, int h, int frames, double& moving, double& still, int threads = 1) {
    Engine eng;
    auto r = Renderer::CreateHeadless(w, h);
    r->SetDrawThreads(threads);
    auto* cam = NewObject("Main Camera")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -10});
    const SpritePtr looks[3] = {Disc(Color::Hex(0xF05050)), Disc(Color::Hex(0x50C0F0)),
                                Disc(Color::Hex(0xF0D040))};
    Random::InitState(7);
    std::vector<Transform*> ts;
    for (int i = 0; i < n; ++i) {
        auto* go = NewObject("Sprite");
        go->transform().SetPosition({Random::Range(-2.7f, 2.7f), Random::Range(-4.8f, 4.8f), 0});
        const float s = Random::Range(0.4f, 1.2f);
        go->transform().SetLocalScale({s, s, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = looks[i % 3];
        ts.push_back(&go->transform());
    }
    int f = 0;
    moving = MedianMs(frames, [&] {
        ++f;
        for (size_t i = 0; i < ts.size(); ++i) {
            Vec3 p = ts[i]->position();
            p.x += (i % 2 ? 0.01f : -0.01f) * ((f / 30) % 2 ? 1 : -1);
            ts[i]->SetPosition(p);
        }
        r->Render();
    });
    r->Render();
    still = MedianMs(frames, [&] { r->Render(); });
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // One core: the one this thread is on now.
    cpu_set_t all;
    const bool known = sched_getaffinity(0, sizeof all, &all) == 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpu = sched_getcpu();
    CPU_SET(cpu >= 0 ? cpu : 0, &set);
    const bool pinned = sched_setaffinity(0, sizeof set, &set) == 0;
    Application::SetHeadless(true);
    const fs::path dir = fs::temp_directory_path() / "mugloo-bench-scenes";

    std::printf("median frame per scene, %d frames, one core (%s)\n", frames,
                pinned ? "pinned" : "not pinned");
    std::printf("  %-26s %18s %18s\n", "scene", "540x960 ms", "1080x1920 ms");
    const std::string only = argc > 2 ? argv[2] : "";
    for (const SceneCase& c : Cases()) {
        if (std::string(c.label).find(only) == std::string::npos) continue;
        std::string small, big;
        const double a = SceneFrame(dir, c, 540, 960, frames, small);
        const double b = SceneFrame(dir, c, 1080, 1920, frames, big);
        std::printf("  %-26s %9.3f %-9s %8.3f %-9s\n", c.label, a, small.c_str(), b, big.c_str());
        std::fflush(stdout);
    }

    if (!only.empty()) return 0;
    std::printf("drawing n sprites (64 px discs, 0.4..1.2 x) over a cleared screen, median ms\n");
    std::printf("  %6s %12s %12s %12s %12s\n", "n", "540 moving", "540 still", "1080 moving",
                "1080 still");
    for (int n : {0, 50, 100, 200, 400, 800}) {
        double m1, s1, m2, s2;
        SpriteFrames(n, 540, 960, frames, m1, s1);
        SpriteFrames(n, 1080, 1920, frames, m2, s2);
        std::printf("  %6d %12.3f %12.3f %12.3f %12.3f\n", n, m1, s1, m2, s2);
        std::fflush(stdout);
    }
    // Big frames drawn in bands on several cores: the same sprites, unpinned, wall time.
    if (known && sched_setaffinity(0, sizeof all, &all) == 0 && CPU_COUNT(&all) > 1) {
        g_wall = true;
        std::printf("800 moving sprites at 1080x1920 drawn in bands, median wall ms (%d cores)\n",
                    CPU_COUNT(&all));
        for (int threads = 1; threads <= Renderer::kMaxDrawThreads; ++threads) {
            double m, st;
            SpriteFrames(800, 1080, 1920, frames, m, st, threads);
            std::printf("  %d thread%s %10.3f\n", threads, threads > 1 ? "s" : " ", m);
            std::fflush(stdout);
        }
    }
    Application::SetDataDirectory("");
    fs::remove_all(dir);
    return 0;
}

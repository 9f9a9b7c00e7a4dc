#include "app/App.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Runner.h"
#include "app/Scenes.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/GestureSystem.h"
#include "engine/ui/EventSystem.h"

namespace app {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int) {
    g_stopSignal = 1;
}

// Ctrl-C or a polite kill ends the run after the current frame, so preferences get saved.
void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() {
    if (g_stopSignal) engine::Application::Quit();
    return engine::Application::quitRequested();
}

void PrintNoDisplay(const char* why) {
    std::fprintf(stderr,
                 "mugloo: there is no display (%s), so no window can open.\n"
                 "Run it headless instead, driven by a script:\n"
                 "  mugloo --headless --script FILE\n"
                 "for example: mugloo --headless --script docs/examples/tour.txt "
                 "--data-dir /tmp/mugloo-run\n"
                 "See docs/automation.md for the script language.\n",
                 why);
}

int Play(engine::Engine& eng, const Options& o) {
    engine::Renderer* renderer = engine::Renderer::Current();
    engine::InputSystem* input = eng.GetSubsystem<engine::InputSystem>();
    auto frame = [&](double seconds) {
        if (renderer && renderer->window() && !renderer->window()->PumpEvents(*input)) return;
        eng.Tick(seconds);
    };
    long long frames = 0;
    auto more = [&] { return !StopRequested() && (o.frames < 0 || frames < o.frames); };

    eng.LoadScene(0);
    eng.ProcessPendingSceneLoad();
    if (!o.script.empty()) {
        // Scripts always run at 60 frames per second of game time, as fast as possible.
        Runner runner(eng, [&] {
            if (more()) frame(Runner::kFrameSeconds);
            ++frames;
        });
        ScriptResult result = runner.RunFile(o.script);
        if (!result.message.empty()) std::fprintf(stderr, "mugloo: %s\n", result.message.c_str());
        return result.status;
    }
    if (o.headless) {
        for (; more(); ++frames) frame(Runner::kFrameSeconds);
        return 0;
    }
    // Windowed: real time, paced to at most 60 frames a second.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    engine::platform::RunMainLoop(
        [&] {
            if (!more()) return false;
            const auto start = Clock::now();
            frame(std::chrono::duration<double>(start - last).count());
            last = start;
            ++frames;
            return true;
        },
        1.0 / Runner::kFrameSeconds);
    return 0;
}
}  // namespace

// Input first, rendering last: each subsystem sees the frame after the ones it builds on.
void AddSubsystems(engine::Engine& eng, const Options& o, std::unique_ptr<engine::Renderer> r) {
    eng.AddSubsystem(std::make_unique<engine::InputSystem>());
    // The interface takes presses before the world under it.
    eng.AddSubsystem(std::make_unique<engine::EventSystem>());
    auto* physics = eng.AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    physics->screenToWorld = [](engine::Vec2 s) {
        if (engine::Camera* cam = engine::Camera::main()) {
            const engine::Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
            return engine::Vec2{w.x, w.y};
        }
        return engine::PhysicsSystem::DefaultScreenToWorld(s);
    };
    physics->pointerOverUI = [](engine::Vec2 s) { return engine::EventSystem::IsPointerOverUI(s); };
    // Headless runs go faster than real time: sounds follow the game clock and stay silent.
    eng.AddSubsystem(std::make_unique<engine::AudioSystem>(
        o.headless ? engine::AudioSystem::Clock::Game : engine::AudioSystem::Clock::Device));
    eng.AddSubsystem(std::make_unique<engine::TweenSystem>());
    eng.AddSubsystem(std::make_unique<engine::GestureSystem>());
    eng.AddSubsystem(std::move(r));
}


int Run(const Options& o) {
    engine::Debug::SetVerbose(o.verbose);
    engine::Application::SetHeadless(o.headless);
    if (!o.dataDir.empty()) engine::Application::SetDataDirectory(o.dataDir);
    engine::Random::InitState(o.seed);
    engine::AdsNetwork::SetMode(o.ads);
    // No sound card is touched headless (a driver the user chose, e.g. disk, is kept).
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::unique_ptr<engine::Renderer> renderer;
    if (o.headless) {
        renderer = engine::Renderer::CreateHeadless(o.width, o.height);
    } else {
        // An explicit SDL video driver is the user's choice; otherwise a window needs a display.
        const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
        if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            PrintNoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
            return 1;
        }
        renderer = engine::Renderer::CreateWindowed(engine::Application::productName());
        if (!renderer) {
            PrintNoDisplay("the video system could not open a window");
            return 1;
        }
        if (auto icon = engine::Bitmap::LoadSvg(engine::Application::Asset("ui/app_icon.svg"), 128,
                                                128);
            !icon || !renderer->window()->SetIcon(*icon))
            engine::Debug::Log("The window has no icon: ui/app_icon.svg could not be used");
    }

    engine::PreferenceStore prefs(engine::Application::preferencesPath());
    engine::PlayerPrefs::Use(&prefs);
    CatchStopSignals();

    int status = 0;
    {
        engine::Engine eng;
        AddSubsystems(eng, o, std::move(renderer));
        RegisterAll(eng);
        status = Play(eng, o);
    }
    prefs.Save();
    engine::PlayerPrefs::Use(nullptr);
    // Stopped by Ctrl-C or a kill: what was saved is kept, but the run did not finish.
    return g_stopSignal ? 130 : status;
}

}  // namespace app

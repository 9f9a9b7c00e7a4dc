// The app in a browser (the WebAssembly build): the same subsystems and scenes as Run(), with
// the frame loop on the page's animation frames. The page passes its query string as options
// (index.html?seed=3&ads=nofill is --seed=3 --ads=nofill), plus two of its own:
// "step=fixed" plays exactly 1/60 s of game time per displayed frame (as headless runs do),
// "speed=N" (with step=fixed) plays N such frames per displayed frame, and "hold=1" starts
// with the frames held (see mugloo_web_run_frames), for tests.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/Scenes.h"
#include "app/WebMain.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/AdsNetwork.h"

namespace app {
namespace {

struct WebApp {
    Options options;
    bool fixedStep = false;
    int speed = 1;
    // Frames left to run before holding (mugloo_web_run_frames); -1: not held.
    long long budget = -1;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> engine;
    double last = 0;
    bool firstFrameShown = false;
    // Cost of the frames so far (milliseconds of simulation and drawing).
    double frameMsTotal = 0;
    long long frameCount = 0;
};

WebApp& Web() {
    static WebApp app;
    return app;
}

bool Frame() {
    WebApp& w = Web();
    engine::Renderer* renderer = engine::Renderer::Current();
    engine::InputSystem* input = w.engine->GetSubsystem<engine::InputSystem>();
    const double now = emscripten_get_now();
    // A tab in the background gets no frames: the game resumes without a jump.
    const double seconds =
        w.fixedStep ? Runner::kFrameSeconds : std::clamp((now - w.last) / 1000.0, 0.0, 0.1);
    w.last = now;
    int ticks = w.fixedStep ? w.speed : 1;
    // A test holding the frames runs exactly the ones it asked for.
    if (w.budget >= 0) ticks = std::min<long long>(ticks, w.budget);
    for (int i = 0; i < ticks; ++i) {
        if (w.budget > 0) --w.budget;
        const double start = emscripten_get_now();
        engine::platform::DeliverPending();
        if (renderer && renderer->window() && input) renderer->window()->PumpEvents(*input);
        w.engine->Tick(seconds);
        w.frameMsTotal += emscripten_get_now() - start;
        ++w.frameCount;
        if (engine::Application::quitRequested()) break;
    }
    if (!w.firstFrameShown) {
        w.firstFrameShown = true;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
    if (engine::Application::quitRequested()) {
        // A page is not closed by the app (the back key on the home screen, the page going
        // away): what is kept is saved, and the browser goes back to where it came from, if
        // anywhere. Should the page stay, the app goes on.
        w.prefs->Save();
        engine::platform::FilesChanged();
        engine::Application::ClearQuit();
        EM_ASM({
            if (history.length > 2) history.go(-2);
        });
    }
    return true;
}

}  // namespace

int RunWeb(int argc, char** argv) {
    WebApp& w = Web();
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--step=fixed") {
            w.fixedStep = true;
            continue;
        }
        if (a == "--hold=1") {
            w.budget = 0;
            continue;
        }
        if (a.starts_with("--speed=")) {
            w.speed = std::clamp(std::atoi(a.c_str() + 8), 1, 16);
            continue;
        }
        args.push_back(argv[i]);
    }
    int exitCode = 0;
    auto options = ParseOptions(static_cast<int>(args.size()), args.data(), exitCode);
    if (!options) return exitCode;
    w.options = *options;
    const Options& o = w.options;
    engine::Debug::SetVerbose(o.verbose);
    engine::Application::SetHeadless(false);
    // The page mounted this folder from IndexedDB before the app started.
    engine::Application::SetDataDirectory("/data");
    engine::Random::InitState(o.seedGiven ? o.seed : static_cast<uint64_t>(emscripten_get_now()));
    engine::AdsNetwork::SetMode(o.ads);
    // The same software drawing as headless runs, shown through the page's canvas.
    auto renderer = engine::Renderer::CreateSurfaceWindowed(engine::Application::productName(),
                                                            o.width, o.height);
    if (!renderer) return 1;
    w.prefs = std::make_unique<engine::PreferenceStore>(engine::Application::preferencesPath());
    engine::PlayerPrefs::Use(w.prefs.get());
    w.engine = std::make_unique<engine::Engine>();
    AddSubsystems(*w.engine, o, std::move(renderer));
    RegisterAll(*w.engine);
    engine::InputSystem* input = w.engine->GetSubsystem<engine::InputSystem>();
    engine::platform::SetBackHandler([input] {
        input->KeyDown(engine::KeyCode::Escape);
        input->KeyUp(engine::KeyCode::Escape);
    });
    engine::platform::SetTiltHandler(
        [input](float x) { input->SetAcceleration({x, 0, -1}); });
    w.engine->LoadScene(0);
    w.engine->ProcessPendingSceneLoad();
    w.last = emscripten_get_now();
    engine::platform::RunMainLoop(Frame);
    return 0;
}

}  // namespace app

extern "C" {
/// Mean cost of a frame so far in milliseconds (simulation and drawing), and how many; for
/// bench/web. `reset` starts a new count.
EMSCRIPTEN_KEEPALIVE double mugloo_web_frame_ms(int reset) {
    app::WebApp& w = app::Web();
    const double mean = w.frameCount ? w.frameMsTotal / w.frameCount : 0;
    if (reset) {
        w.frameMsTotal = 0;
        w.frameCount = 0;
    }
    return mean;
}
EMSCRIPTEN_KEEPALIVE int mugloo_web_frame_count() {
    return static_cast<int>(app::Web().frameCount);
}
/// For tests: runs exactly `n` more frames and then holds (draws nothing new) until asked
/// again, so what the page sends between two calls lands between the same two frames as in a
/// headless script; -1 lets the frames run freely again. `speed` game frames per displayed
/// frame (with step=fixed).
EMSCRIPTEN_KEEPALIVE void mugloo_web_run_frames(int n, int speed) {
    app::Web().budget = n < 0 ? -1 : n;
    app::Web().speed = std::clamp(speed, 1, 16);
}
/// Frames still to run before the hold (0: holding; -1: not held).
EMSCRIPTEN_KEEPALIVE int mugloo_web_frames_left() {
    return static_cast<int>(app::Web().budget);
}
}
#endif

// Cost of one frame of the flappy game headless at 540 x 960 (the landscape game makes it
// 960 x 600): simulation, drawing and the GIF capture together, on the software renderer. A
// bot keeps the flyer in the gaps so pipes keep coming. Prints the median and 90th percentile
// of the frames' CPU time on the main thread, for the title menu and for the game. With
// PROBE=1 it first prints the title menu's cost as its layers are switched off one by one
// (each line without that layer and the ones above it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/flappy/FlappyScenes.h"
#include "games/flappy/ObjectMoveFlappy.h"
#include "games/flappy/PlayerScriptFlappy.h"

using namespace engine;

namespace {

struct Stats {
    double median, p90;
};

Stats Measure(Engine& eng, int frames, const std::function<void()>& perFrame) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        perFrame();
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        eng.Tick(1.0 / 60);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        ms.push_back((t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

// Flaps when the flyer sinks under the next gap's centre.
void Bot(Engine& eng, InputSystem& input) {
    static bool held = false;
    if (held) {
        input.KeyUp(KeyCode::Space);
        held = false;
        return;
    }
    auto* p = eng.FindObjectOfType<flappy::PlayerScriptFlappy>();
    if (!p || !p->rigidBody) return;
    const Vec3 pos = p->transform().position();
    float gapY = 0, nearest = 1e9f;
    for (auto* m : eng.FindObjectsOfType<flappy::ObjectMoveFlappy>()) {
        const Vec3 q = m->transform().position();
        if (q.x + 0.9f > pos.x - 0.7f && q.x < nearest) {
            nearest = q.x;
            gapY = q.y;
        }
    }
    if (p->rigidBody->velocity().y <= 0 && pos.y < gapY - 0.3f) {
        input.KeyDown(KeyCode::Space);
        held = true;
    }
}

}  // namespace

int main() {
    Application::SetHeadless(true);
    PreferenceStore prefs("/tmp/mugloo-bench-flappy-prefs.json");
    PlayerPrefs::Use(&prefs);
    Random::InitState(1);
    Engine eng;
    auto* input = eng.AddSubsystem(std::make_unique<InputSystem>());
    eng.AddSubsystem(std::make_unique<EventSystem>());
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    eng.AddSubsystem(Renderer::CreateHeadless(540, 960));
    flappy::RegisterScenes(eng);

    eng.LoadScene(flappy::kTitleScene);
    eng.ProcessPendingSceneLoad();
    eng.RunFrames(30);
    const Stats title = Measure(eng, 300, [] {});
    if (std::getenv("PROBE")) {
        for (const char* name : {"Sky", "Clouds", "HillsFar", "TreesMid", "Ground", "Canvas",
                                 "OpenLevelFlappy", "DecorPipes", "ScoreBoard", "OnClickVolume"}) {
            GameObject* o = eng.Find(name);
            if (!o) continue;
            o->SetActive(false);
            eng.RunFrames(2);
            const Stats s = Measure(eng, 60, [] {});
            std::printf("without %-16s %.2f\n", name, s.median);
        }
    }

    eng.LoadScene(flappy::kGameScene);
    eng.ProcessPendingSceneLoad();
    const Stats game = Measure(eng, 900, [&] { Bot(eng, *input); });
    auto* p = eng.FindObjectOfType<flappy::PlayerScriptFlappy>();
    std::printf("flappy frame at %dx%d (CPU ms, main thread)\n", Renderer::Current()->width(),
                Renderer::Current()->height());
    std::printf("  title menu  median %.2f  p90 %.2f\n", title.median, title.p90);
    std::printf("  game        median %.2f  p90 %.2f  (%s after 15 s)\n", game.median, game.p90,
                p && !p->dead ? "still flying" : "crashed");
    PlayerPrefs::Use(nullptr);
    return 0;
}

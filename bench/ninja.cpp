// Cost of one frame of the ninja run headless at 540 x 960: simulation, the parallax layers
// and their tiles, drawing and the GIF capture together, on the software renderer. A bot jumps
// the gaps and slashes the enemies (obstacles cannot hurt it here), so the world keeps coming
// at full running speed. Prints the median and 90th percentile of the frames' CPU time on the
// main thread, for the title menu and for the run. With PROBE=1 it then prints the run's cost
// as its layers are switched off one by one (each line without that layer and those above).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/NinjaScenes.h"
#include "games/ninja/ObstacleController.h"
#include "games/ninja/PlatformGenerate.h"
#include "games/ninja/PlayerController.h"
#include "games/ninja/ScoreManagerNinja.h"

using namespace engine;

namespace {

struct Stats {
    double median, p90;
};

// Up to `frames` frames, until `stop` holds.
Stats Measure(
    Engine& eng, int frames, const std::function<void()>& perFrame,
    const std::function<bool()>& stop = [] { return false; }) {
    std::vector<double> ms;
    for (int i = 0; i < frames && !stop(); ++i) {
        perFrame();
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        eng.Tick(1.0 / 60);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        ms.push_back((t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {bench::Median(ms), ms[ms.size() * 9 / 10]};
}

// Taps for the ninja: a tap lasts two frames (down, then up).
class Bot {
  public:
    Bot(Engine& eng, InputSystem& input) : m_eng(eng), m_input(input) {}

    void operator()() {
        const Vec2 at{m_side * static_cast<float>(Screen::width()),
                      0.5f * static_cast<float>(Screen::height())};
        if (m_down) {
            m_input.PointerUp(0, at);
            m_down = false;
            return;
        }
        ++m_frame;
        auto* p = m_eng.FindObjectOfType<ninja::PlayerController>();
        auto* gen = m_eng.FindObjectOfType<ninja::PlatformGenerate>();
        if (!p || !gen) return;
        const Vec3 pos = p->transform().position();
        char move = m_frame == 1 ? 'S' : 0;
        if (p->isGrounded && m_frame - m_lastJump > 8) {
            float right = 1e9f;
            for (size_t i = 0; i < gen->Blocks.size(); ++i) {
                const float x = gen->Blocks[i]->transform().position().x;
                const float w = gen->BlockWidth(static_cast<int>(i));
                if (pos.x >= x - w / 2 - 0.3f && pos.x <= x + w / 2 + 0.3f) right = x + w / 2;
            }
            for (auto* oc : m_eng.FindObjectsOfType<ninja::ObstacleController>()) {
                const float dx = oc->transform().position().x - pos.x;
                if (oc->isDied || dx < -0.2f) continue;
                if (oc->isAttackable && dx < 1.9f) move = 'S';
                if (!oc->isAttackable && dx < 3.2f && !move) move = 'J';
            }
            if (!move && right - pos.x < 0.45f) move = 'J';
        }
        if (!move) return;
        if (move == 'J') m_lastJump = m_frame;
        m_side = move == 'J' ? 0.2f : 0.8f;
        m_input.PointerDown(0, {m_side * static_cast<float>(Screen::width()),
                                0.5f * static_cast<float>(Screen::height())});
        m_down = true;
    }

  private:
    Engine& m_eng;
    InputSystem& m_input;
    bool m_down = false;
    float m_side = 0.8f;
    int m_frame = 0, m_lastJump = -100;
};

}  // namespace

int main() {
    Application::SetHeadless(true);
    PreferenceStore prefs("/tmp/mugloo-bench-ninja-prefs.json");
    PlayerPrefs::Use(&prefs);
    Random::InitState(1);
    Engine eng;
    auto* input = eng.AddSubsystem(std::make_unique<InputSystem>());
    eng.AddSubsystem(std::make_unique<EventSystem>());
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    eng.AddSubsystem(Renderer::CreateHeadless(540, 960));
    ninja::RegisterScenes(eng);

    eng.LoadScene(ninja::kTitleScene);
    eng.ProcessPendingSceneLoad();
    eng.RunFrames(30);
    const Stats title = Measure(eng, 300, [] {});

    eng.LoadScene(ninja::kGameScene);
    eng.ProcessPendingSceneLoad();
    // Obstacles do not touch the ninja here (the slash still finds them): the bot's plain rules
    // then keep the run going for the whole measurement.
    Physics2D::IgnoreLayerCollision(ninja::EnemyLayer(), 0, true);
    Bot bot(eng, *input);
    auto* p = eng.FindObjectOfType<ninja::PlayerController>();
    int frames = 0;
    const Stats game = Measure(
        eng, 900, [&] { bot(), ++frames; }, [&] { return !p || p->isLose; });
    auto* scores = ninja::ScoreManagerNinja::Instance();
    std::printf("ninja run frame at %dx%d (CPU ms, main thread)\n", Renderer::Current()->width(),
                Renderer::Current()->height());
    std::printf("  title menu  median %.2f  p90 %.2f\n", title.median, title.p90);
    std::printf(
        "  run         median %.2f  p90 %.2f  (%d frames of running, to x %.0f, %d slashed)\n",
        game.median, game.p90, frames, p ? p->transform().position().x : 0.0f,
        scores ? scores->Score : 0);
    if (std::getenv("PROBE")) {
        for (const char* name : {"Sky", "Chasm", "Mountains", "Clouds", "Trees", "platformer",
                                 "NinjaRunner", "Canvas", "ResultCanvas"}) {
            GameObject* o = eng.Find(name);
            if (!o) continue;
            o->SetActive(false);
            eng.RunFrames(2);
            const Stats s = Measure(eng, 60, [] {});
            std::printf("without %-14s %.2f\n", name, s.median);
        }
    }
    PlayerPrefs::Use(nullptr);
    return 0;
}

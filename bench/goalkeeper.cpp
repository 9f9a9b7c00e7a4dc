// Cost of one frame of the goalkeeper game with the keeper in the air: the whole game scene
// (the 11-part jointed keeper, the ball, the crowd's animator, the HUD, the GIF recorder taking
// its frames) simulated and drawn at 540 x 960 on the headless software renderer, as
// `mugloo --headless` runs it. The keeper is thrown up again whenever it comes down, so every
// measured frame has it flying, tumbling or landing.
#include "bench/BenchSession.h"
#include "games/goalkeeper/Goalkeeper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/goalkeeper/GameManagerGoalkeeper.h"
#include "games/goalkeeper/GoalkeeperScenes.h"

using namespace engine;

namespace {

struct Stats {
    double mean = 0, p50 = 0, p95 = 0, max = 0;
    int airborne = 0;  // frames measured with the pelvis off the ground
};

Stats Summarise(std::vector<double> ms, int airborne) {
    Stats s;
    s.airborne = airborne;
    if (ms.empty()) return s;
    for (double v : ms) s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    s.p50 = bench::Median(ms);
    s.p95 = bench::Percentile(ms, 95);
    s.max = *std::max_element(ms.begin(), ms.end());
    return s;
}

Stats Run(bool draw, int frames) {
    Engine eng;
    eng.AddSubsystem(std::make_unique<InputSystem>());
    eng.AddSubsystem(std::make_unique<EventSystem>());
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    if (draw) eng.AddSubsystem(Renderer::CreateHeadless(540, 960));
    Screen::SetSize(540, 960);
    goalkeeper::RegisterScenes(eng);
    eng.LoadScene(goalkeeper::kGameScene);
    eng.ProcessPendingSceneLoad();
    eng.Tick(1.0 / 60);
    auto* keeper = eng.FindObjectOfType<goalkeeper::Goalkeeper>();
    auto* gm = eng.FindObjectOfType<goalkeeper::GameManagerGoalkeeper>();
    std::vector<double> ms;
    int airborne = 0;
    for (int f = 0; f < frames + 60; ++f) {
        // Keep the kicks coming and the keeper off the ground: thrown up and sideways (the
        // walk back and the stand-up are part of the game's frames too, but not of this one).
        gm->currentKick = 1;
        Rigidbody2D* pelvis = keeper->pelvisRigidBody.get();
        if (pelvis->position().y < goalkeeper::kPelvisY + 0.1f && pelvis->velocity().y <= 0) {
            keeper->GoalkeeperFall();
            const float side = (f / 120) % 2 ? -1.0f : 1.0f;
            for (Rigidbody2D* rb : keeper->Bodies())
                rb->AddForce(
                    {side * Random::Range(150.0f, 450.0f), Random::Range(700.0f, 1000.0f)});
        }
        const double t = bench::TimeMs([&] { eng.Tick(1.0 / 60); });
        if (f < 60) continue;
        ms.push_back(t);
        if (pelvis->position().y > goalkeeper::kPelvisY + 0.1f) ++airborne;
    }
    return Summarise(ms, airborne);
}

}  // namespace

int main() {
    const bench::HeadlessSession session("goalkeeper");

    const int frames = 600;
    const Stats sim = Run(false, frames);
    const Stats full = Run(true, frames);
    std::printf("goalkeeper frame, keeper in the air (%d of %d frames airborne; ms per frame)\n",
                full.airborne, frames);
    std::printf("  simulation only            mean %6.3f  p50 %6.3f  p95 %6.3f  max %6.3f\n",
                sim.mean, sim.p50, sim.p95, sim.max);
    std::printf("  simulation + drawing 540x960 mean %6.3f  p50 %6.3f  p95 %6.3f  max %6.3f\n",
                full.mean, full.p50, full.p95, full.max);
    std::printf("  budget 16.7 ms: %s\n", full.p95 < 16.7 ? "inside" : "OVER");
    return 0;
}

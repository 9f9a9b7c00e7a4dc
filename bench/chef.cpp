// Cost of one frame of the chef game with 50 items falling: the whole game scene (chef,
// animators, effects, HUD, the GIF recorder taking its frames) simulated and drawn at 540 x 960
// on the headless software renderer, as `mugloo --headless` runs it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchSession.h"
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
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/chef/ChefScenes.h"
#include "games/chef/GameManager.h"
#include "games/chef/GameTimerChef.h"
#include "games/chef/ObjectMove.h"
#include "games/chef/PlayerScript.h"

using namespace engine;

namespace {

constexpr int kItems = 50;

using Stats = bench::FrameStats;
using bench::Summarise;

// Keeps kItems items falling: the manager spawns none, this tops them up over the screen.
void TopUp(Engine& eng, const std::vector<std::string>& kinds) {
    int live = 0;
    for (auto* om : eng.FindObjectsOfType<chef::ObjectMove>())
        if (!om->stopMove && !om->gameObject().destroyRequested()) ++live;
    for (; live < kItems; ++live) {
        const auto& kind =
            kinds[static_cast<size_t>(Random::Range(0, static_cast<int>(kinds.size())))];
        Instantiate(kind, {Random::Range(-2.6f, 2.6f), Random::Range(-1.5f, 5.5f), 0});
    }
}

Stats Run(bool draw, int frames) {
    Engine eng;
    auto* input = eng.AddSubsystem(std::make_unique<InputSystem>());
    eng.AddSubsystem(std::make_unique<EventSystem>());
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    if (draw) eng.AddSubsystem(Renderer::CreateHeadless(540, 960));
    Screen::SetSize(540, 960);
    chef::RegisterScenes(eng);
    eng.LoadScene(chef::kGameScene);
    eng.ProcessPendingSceneLoad();
    auto* gm = eng.FindObjectOfType<chef::GameManager>();
    gm->objects.clear();
    eng.FindObjectOfType<chef::GameTimerChef>()->levelSeconds = 1e6f;
    // Hazards would end the game: the chef stays, the items are food (it still catches some).
    const std::vector<std::string> kinds = chef::FoodTemplates();
    std::vector<double> ms;
    for (int f = 0; f < frames + 60; ++f) {
        TopUp(eng, kinds);
        input->SetAcceleration({(f / 90) % 2 ? -0.8f : 0.8f, 0, -1});
        const auto t0 = std::chrono::steady_clock::now();
        eng.Tick(1.0 / 60);
        const auto t1 = std::chrono::steady_clock::now();
        if (f >= 60) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return Summarise(ms);
}

}  // namespace

int main() {
    const bench::HeadlessSession session("chef");

    const int frames = 600;
    const Stats sim = Run(false, frames);
    const Stats full = Run(true, frames);
    std::printf("chef frame, %d falling items, %d frames (ms per frame)\n", kItems, frames);
    std::printf("  simulation only            mean %6.3f  p50 %6.3f  p95 %6.3f  max %6.3f\n",
                sim.mean, sim.p50, sim.p95, sim.max);
    std::printf("  simulation + drawing 540x960 mean %6.3f  p50 %6.3f  p95 %6.3f  max %6.3f\n",
                full.mean, full.p50, full.p95, full.max);
    std::printf("  budget 16.7 ms: %s\n", full.p95 < 16.7 ? "inside" : "OVER");
    return 0;
}

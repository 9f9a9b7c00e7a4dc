// Cost of one frame of the kung-fu match with ten attackers on the floor: the whole game scene
// (fighter, VIP, attackers with their animators and health bars, parallax layers, effects,
// souls, HUD, the GIF recorder taking its frames) simulated and drawn at 540 x 960 on the
// headless software renderer, as `mugloo --headless` runs it.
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
#include "games/kungfu/Attacker.h"
#include "games/kungfu/GameTimer.h"
#include "games/kungfu/KungFuScenes.h"
#include "games/kungfu/Player.h"
#include "games/kungfu/Spawner.h"
#include "games/kungfu/WarningHUD.h"

using namespace engine;

namespace {

constexpr int kAttackers = 10;

using Stats = bench::FrameStats;
using bench::Summarise;

// Keeps kAttackers attackers on the floor round the fighter, on both sides of it: the
// spawners make none, this tops them up as the fighter defeats them.
void TopUp(Engine& eng, float around) {
    int live = 0;
    for (auto* a : eng.FindObjectsOfType<kungfu::Attacker>())
        if (!a->gameObject().destroyRequested() && a->transform().parent()) ++live;
    GameObject* parent = GameObject::Find("Attackers");
    const auto& kinds = kungfu::AttackerTemplates();
    for (; live < kAttackers; ++live) {
        const auto& kind = kinds[static_cast<size_t>(live) % kinds.size()];
        GameObject* a = Instantiate(kind, {}, {}, parent ? &parent->transform() : nullptr);
        if (!a) break;
        const float side = live % 2 ? 1.0f : -1.0f;
        a->transform().SetPosition(
            {around + side * Random::Range(1.0f, 2.8f), kungfu::kGroundY, 0});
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
    kungfu::RegisterScenes(eng);
    eng.LoadScene(kungfu::kGameScene);
    eng.ProcessPendingSceneLoad();
    eng.Tick(1.0 / 60);
    for (auto* s : eng.FindObjectsOfType<kungfu::Spawner>()) s->attackerPrefabArray.clear();
    // A match that does not end: no clock, and the VIP is never lost.
    eng.FindObjectOfType<kungfu::GameTimer>()->levelSeconds = 1e6f;
    eng.FindObjectOfType<kungfu::WarningHUD>()->FadeInDuration = 1e6f;
    auto* player = eng.FindObjectOfType<kungfu::Player>();
    std::vector<double> ms;
    for (int f = 0; f < frames + 60; ++f) {
        TopUp(eng, player->transform().position().x);
        // The fighter turns about twice a second, stepping on the turn.
        if (f % 30 == 0) {
            const KeyCode key = (f / 30) % 2 ? KeyCode::LeftArrow : KeyCode::RightArrow;
            input->KeyDown(key);
            eng.Tick(1.0 / 60);
            input->KeyUp(key);
        }
        const double t = bench::TimeMs([&] { eng.Tick(1.0 / 60); });
        if (f >= 60) ms.push_back(t);
    }
    return Summarise(ms);
}

}  // namespace

int main() {
    const bench::HeadlessSession session("kungfu");

    const int frames = 600;
    const Stats sim = Run(false, frames);
    const Stats full = Run(true, frames);
    std::printf("kung-fu frame, %d attackers on the floor, %d frames (ms per frame)\n", kAttackers,
                frames);
    std::printf("  simulation only              median %6.3f  p95 %6.3f  max %6.3f\n", sim.p50,
                sim.p95, sim.max);
    std::printf("  simulation + drawing 540x960 median %6.3f  p95 %6.3f  max %6.3f\n", full.p50,
                full.p95, full.max);
    std::printf("  budget 8 ms: %s\n", full.p95 < 8.0 ? "inside" : "OVER");
    return 0;
}

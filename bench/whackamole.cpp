// Cost of one frame of the whack-a-mole game with every hole busy: the whole game scene (nine
// moles with their animators, the hammer striking and following the pointer, popups, HUD, the
// GIF recorder taking its frames) simulated and drawn at 540 x 960 on the headless software
// renderer, as `mugloo --headless` runs it. Struck moles are replaced on the next frame.
#include <algorithm>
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
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/whackamole/WAMGameController.h"
#include "games/whackamole/WAMMole.h"
#include "games/whackamole/WhackamoleScenes.h"

using namespace engine;

namespace {

using Stats = bench::FrameStats;
using bench::Summarise;

int LiveMoles(Engine& eng) {
    int n = 0;
    for (auto* m : eng.FindObjectsOfType<whackamole::WAMMole>())
        if (!m->isDead && !m->gameObject().destroyRequested()) ++n;
    return n;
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
    whackamole::WAMMole::gameController = {};
    whackamole::RegisterScenes(eng);
    eng.LoadScene(whackamole::kGameScene);
    eng.ProcessPendingSceneLoad();
    auto* gc = eng.FindObjectOfType<whackamole::WAMGameController>();
    // No clock, no waves of its own, moles that stay up until struck; a third wear helmets.
    gc->timeLeft = 1e6f;
    gc->isEndless = true;
    gc->showDelay = 1e6f;
    gc->hideDelay = 0;
    gc->quickChance = 0;
    gc->helmetChance = 0.33f;
    gc->moles = {whackamole::kMolePlain, whackamole::kMoleGold};
    eng.RunFrames(90, 1.0 / 60);  // past the start delay
    gc->ShowTargets(0);           // the first wave goes...
    eng.Tick(1.0 / 60);
    gc->ShowTargets(whackamole::kHoleColumns * whackamole::kHoleRows);  // ...and all holes fill
    // Moles that take every strike (the knock, the points) and never go down.
    for (auto* m : eng.FindObjectsOfType<whackamole::WAMMole>()) m->health = 1000000;
    const int busy = LiveMoles(eng);
    std::vector<double> ms;
    for (int f = 0; f < frames + 60; ++f) {
        // The pointer sweeps over the holes and strikes every 20 frames.
        const int hole = (f / 20) % 9;
        const Vec3 at{
            (static_cast<float>(hole % 3) - 1) * whackamole::kHoleSpacingX,
            whackamole::kTopHoleY - static_cast<float>(hole / 3) * whackamole::kHoleSpacingY + 0.4f,
            0};
        const Vec3 px = Camera::main()->WorldToScreenPoint(at);
        if (f % 20 == 0)
            input->PointerDown(0, {px.x, px.y});
        else if (f % 20 == 10)
            input->PointerUp(0, {px.x, px.y});
        else
            input->PointerMove(0, {px.x, px.y});
        const double t = bench::TimeMs([&] { eng.Tick(1.0 / 60); });
        if (f >= 60) ms.push_back(t);
    }
    if (LiveMoles(eng) != busy || busy != 9)
        std::printf("  (only %d holes busy)\n", LiveMoles(eng));
    std::printf("  %s: score %d after the strikes\n", draw ? "drawn" : "simulated", gc->score);
    whackamole::WAMMole::gameController = {};
    return Summarise(ms);
}

}  // namespace

int main() {
    const bench::HeadlessSession session("whackamole");

    const int frames = 600;
    const Stats sim = Run(false, frames);
    const Stats full = Run(true, frames);
    std::printf("whack-a-mole frame, every hole busy, %d frames (ms per frame)\n", frames);
    std::printf("  simulation only              p50 %6.3f  p95 %6.3f  max %6.3f\n", sim.p50,
                sim.p95, sim.max);
    std::printf("  simulation + drawing 540x960 p50 %6.3f  p95 %6.3f  max %6.3f\n", full.p50,
                full.p95, full.max);
    std::printf("  budget 16.7 ms: %s\n", full.p95 < 16.7 ? "inside" : "OVER");
    return 0;
}

// Cost of one frame of the people counter in round 12's busiest wave: the whole game scene
// (six characters walking with their animators and triggers, the footsteps, the HUD, the GIF
// recorder taking its frames as in a round's capture window) simulated and drawn at 540 x 960
// on the headless software renderer, as `mugloo --headless` runs it. The wave is kept full:
// whenever it has walked off, the next one of six starts.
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
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/counter/CounterScenes.h"
#include "games/counter/GameManagerCounter.h"
#include "games/counter/ObjectMoveCounter.h"
#include "shell/GifShare.h"

using namespace engine;
using counter::GameManagerCounter;
using counter::Wave;

namespace {

// Round 12's largest wave: 6 characters (its first wave draws 5 or 6), three of them good.
const Wave kBusiest(6, 3, 3);

struct Result {
    double p50 = 0, p95 = 0, max = 0;
    double walkers = 0;  // characters on screen, on average over the measured frames
};

Result Run(bool draw, int frames) {
    Engine eng;
    eng.AddSubsystem(std::make_unique<InputSystem>());
    eng.AddSubsystem(std::make_unique<EventSystem>());
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    if (draw) eng.AddSubsystem(Renderer::CreateHeadless(540, 960));
    Screen::SetSize(540, 960);
    counter::RegisterScenes(eng);
    eng.LoadScene(counter::kGameScene);
    eng.ProcessPendingSceneLoad();
    eng.Tick(1.0 / 60);  // the manager's start
    auto* gm = eng.FindObjectOfType<GameManagerCounter>();
    gm->currentRound = 12;
    gm->gameRounds[11].Waves = {kBusiest, kBusiest, kBusiest};
    gm->SetSpeed();
    gm->CalTotalCharsInRound();
    gm->CancelInvoke();
    if (gm->gifShare) gm->gifShare->StartCapture();

    std::vector<double> ms;
    double walkers = 0;
    for (int f = 0; f < frames + 60; ++f) {
        // The round never ends: back to its first wave whenever it would.
        if (gm->currentGameStatus != GameManagerCounter::kWalking) {
            gm->currentGameStatus = GameManagerCounter::kWalking;
            gm->currentWave = 1;
            gm->numberCharsCreated = 0;
        }
        const double t = bench::TimeMs([&] { eng.Tick(1.0 / 60); });
        if (f >= 60) {
            ms.push_back(t);
            walkers += static_cast<double>(eng.FindObjectsOfType<counter::ObjectMoveCounter>().size());
        }
    }
    Result r;
    r.p50 = bench::Median(ms);
    r.p95 = bench::Percentile(ms, 95);
    r.max = *std::max_element(ms.begin(), ms.end());
    r.walkers = walkers / static_cast<double>(frames);
    return r;
}

}  // namespace

int main() {
    const bench::HeadlessSession session("counter");

    const int frames = 600;
    const Result sim = Run(false, frames);
    const Result full = Run(true, frames);
    std::printf("people counter frame, round 12's busiest wave (%d walkers), %d frames (ms)\n",
                kBusiest.MaxChars, frames);
    std::printf("  simulation only              p50 %6.3f  p95 %6.3f  max %6.3f  (%.1f on screen)\n",
                sim.p50, sim.p95, sim.max, sim.walkers);
    std::printf("  simulation + drawing 540x960 p50 %6.3f  p95 %6.3f  max %6.3f  (%.1f on screen)\n",
                full.p50, full.p95, full.max, full.walkers);
    std::printf("  budget 8 ms: %s\n", full.p95 < 8.0 ? "inside" : "OVER");
    return 0;
}

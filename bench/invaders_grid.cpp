// Cost of the warping background grid: a frame of the invaders game scene with its grid
// (the game's own, and one of at least 40 x 70 points) kept rippling by a black hole's pulse and 1,000 sparks swirling
// under the black hole's force field, simulated and drawn at 540 x 960 (and at a phone's
// 1080 x 1920) on the headless software renderer, side by side with the same frame with the
// grid switched off; then the grid's own step (springs, points, lines) at several sizes,
// which grows with its points.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSession.h"
#include "BenchTiming.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/grid/WarpingGrid.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/GridStatus.h"
#include "games/invaders/InvadersScenes.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/WarpingGrid.h"

using namespace engine;

namespace {

constexpr int kParticles = 1000;
const Vec2 kHole{0.6f, 1.2f};

struct FrameRun {
    std::vector<double> ms;
    int columns = 0, rows = 0, lines = 0;
};

// `spacing` > 0 rebuilds the game's grid over the same area with that spacing.
FrameRun RunFrames(bool grid, int frames, int width = 540, int height = 960, float spacing = 0) {
    PlayerPrefs::SetInt(Invaders::GridStatus::GRID_KEY, grid ? 1 : 0);
    Engine eng;
    eng.AddSubsystem(std::make_unique<InputSystem>());
    eng.AddSubsystem(std::make_unique<EventSystem>());
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    eng.AddSubsystem(Renderer::CreateHeadless(width, height));
    Screen::SetSize(width, height);
    Invaders::RegisterScenes(eng);
    eng.LoadScene(Invaders::kGameScene);
    eng.ProcessPendingSceneLoad();
    eng.FindObjectOfType<Invaders::GameManager>()->roundPrefabs.clear();
    eng.RunFrames(2);
    eng.FindObjectOfType<Invaders::GameManager>()->player->SetActive(false);  // nothing collects

    GameObject* hole = eng.CreateObject("BlackHole");
    hole->transform().SetPosition({kHole.x, kHole.y, 0});
    auto* field = hole->AddComponent<Invaders::ParticleEffector>();
    field->effectorType = Invaders::ParticleEffector::EffectorType::BlackHole;
    field->distance = 4;
    field->rotateDistance = 1.5f;
    field->force = 0.01f;
    Invaders::ParticleFactory::UpdateEffectorList();
    Invaders::ParticleSettings s;
    s.lengthMultiplier = 40;
    s.velocityDampModifier = 0.99f;
    s.maxLengthClamp = 1.5f;
    auto topUp = [&] {
        for (size_t n = Invaders::ParticleFactory::GetLiveParticles().size(); n < kParticles; ++n) {
            const float a = Random::Range(0.0f, 6.283f);
            s.velocity = {std::cos(a) * 0.05f, std::sin(a) * 0.05f};
            Invaders::ParticleFactory::CreateParticle(
                {Random::Range(-2.5f, 2.5f), Random::Range(-4.5f, 4.5f), 0}, Color::Hex(0x8FD6FF),
                100000, {1, 1}, s);
        }
    };
    Invaders::WarpingGrid* g = Invaders::WarpingGrid::Instance();
    if (grid && spacing > 0) {
        g->spacing = {spacing, spacing};
        g->CreateGrid();
    }
    FrameRun run;
    float sprayAngle = 0;
    for (int f = 0; f < frames + 60; ++f) {
        topUp();
        // The black hole's breathing pull, and a blast now and then, as in a boss fight.
        sprayAngle += 0.1f;
        g->ApplyImplosiveForce(std::sin(sprayAngle / 2) * 0.15f * 0.4f, kHole, 2.5f);
        if (f % 45 == 0)
            g->ApplyExplosiveForce(8, {Random::Range(-2.0f, 2.0f), Random::Range(-3.0f, 3.0f)},
                                   1.8f);
        const double t = bench::TimeMs([&] { eng.Tick(1.0 / 60); });
        if (f >= 60) run.ms.push_back(t);
    }
    run.columns = g->initialised() ? g->columns() : 0;
    run.rows = g->initialised() ? g->rows() : 0;
    run.lines = g->lineCount();
    return run;
}

// The grid's step alone at `columns` x `rows`, kept moving by blasts (ns per step).
double StepCost(int columns, int rows, int steps) {
    Engine eng;
    auto* g = eng.CreateObject("Grid")->AddComponent<engine::grid::WarpingGrid>();
    g->spacing = {0.16f, 0.16f};
    g->size = {-0.08f * (columns - 1), -0.08f * (rows - 1), 0.16f * (columns - 1) + 0.001f,
               0.16f * (rows - 1) + 0.001f};
    g->glowWidth = 0.1f;
    g->glowColour = Color::Hex(0x8A5CF0, 0.16f);
    g->CreateGrid();
    const Rect area = g->size;
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
        if (i % 20 == 0)
            g->ApplyExplosiveForce(8,
                                   {Random::Range(area.x, area.x + area.width),
                                    Random::Range(area.y, area.y + area.height)},
                                   1.8f);
        ms.push_back(bench::TimeMs([&] { g->Step(); }));
    }
    return bench::Median(ms) * 1e6;
}

void Print(const char* what, const std::vector<double>& ms) {
    const bench::FrameStats s = bench::Summarise(ms);
    std::printf("  %-34s mean %6.3f  p50 %6.3f  p95 %6.3f  max %6.3f\n", what, s.mean, s.p50, s.p95,
                s.max);
}

}  // namespace

int main() {
    bench::HeadlessSession session("invaders-grid");
    const int frames = 600;
    const FrameRun on = RunFrames(true, frames);
    const FrameRun dense = RunFrames(true, frames, 540, 960, 0.16f);
    const FrameRun off = RunFrames(false, frames);
    std::printf("invaders frame at 540x960, a black hole, %d sparks, %d frames (ms per frame)\n",
                kParticles, frames);
    char label[96];
    std::snprintf(label, sizeof label, "grid %d x %d (%d lines a frame)", on.columns, on.rows,
                  on.lines);
    Print(label, on.ms);
    std::snprintf(label, sizeof label, "grid %d x %d (%d lines a frame)", dense.columns,
                  dense.rows, dense.lines);
    Print(label, dense.ms);
    Print("grid switched off", off.ms);
    const int bigFrames = 240;
    const FrameRun bigOn = RunFrames(true, bigFrames, 1080, 1920);
    const FrameRun bigOff = RunFrames(false, bigFrames, 1080, 1920);
    std::printf("the same at 1080x1920, %d frames (ms per frame)\n", bigFrames);
    std::snprintf(label, sizeof label, "grid %d x %d", bigOn.columns, bigOn.rows);
    Print(label, bigOn.ms);
    Print("grid switched off", bigOff.ms);

    std::printf("grid step alone: springs, points and lines (median of 600 steps)\n");
    const struct { int columns, rows; } sizes[] = {{20, 35}, {40, 70}, {80, 140}, {160, 280}};
    for (const auto& sz : sizes) {
        const double ns = StepCost(sz.columns, sz.rows, 600);
        const int points = sz.columns * sz.rows;
        std::printf("  %4d x %-4d %7d points  %9.1f us a step  %5.1f ns a point\n", sz.columns,
                    sz.rows, points, ns / 1000, ns / points);
    }
    return 0;
}

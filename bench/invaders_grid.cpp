// Cost of the warping background grid: a frame of the invaders game scene with its grid
// (the game's own, and one of at least 40 x 70 points) kept rippling by a black hole's pulse and 1,000 sparks swirling
// under the black hole's force field, simulated and drawn at 540 x 960 (and at a phone's
// 1080 x 1920) on the headless software renderer, side by side with the same frame with the
// grid switched off; then the grid's own step (springs, points, lines) at several sizes,
// which grows with its points.
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchSession.h"
#include "BenchTiming.h"
#include "InvadersBench.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/grid/WarpingGrid.h"
#include "games/invaders/GridStatus.h"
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
    bench::OpenInvadersGame(eng, true, width, height);
    bench::QuietBetweenRounds(eng);
    bench::AddForceField(eng, "BlackHole", Invaders::ParticleEffector::EffectorType::BlackHole,
                         {kHole.x, kHole.y, 0});
    Invaders::ParticleFactory::UpdateEffectorList();
    bench::Sparks sparks(kParticles, Color::Hex(0x8FD6FF));
    Invaders::WarpingGrid* g = Invaders::WarpingGrid::Instance();
    if (grid && spacing > 0) {
        g->spacing = {spacing, spacing};
        g->CreateGrid();
    }
    FrameRun run;
    float sprayAngle = 0;
    run.ms = bench::TimeFrames(eng, frames, [&](int f) {
        sparks.TopUp();
        // The black hole's breathing pull, and a blast now and then, as in a boss fight.
        sprayAngle += 0.1f;
        g->ApplyImplosiveForce(std::sin(sprayAngle / 2) * 0.15f * 0.4f, kHole, 2.5f);
        if (f % 45 == 0)
            g->ApplyExplosiveForce(8, {Random::Range(-2.0f, 2.0f), Random::Range(-3.0f, 3.0f)},
                                   1.8f);
    });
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

void Print(const char* what, const std::vector<double>& ms) { bench::PrintFrameStats(what, 34, ms); }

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

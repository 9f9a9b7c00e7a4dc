#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/grid/WarpingGrid.h"
#include "engine/render/LineRenderer.h"

namespace grid_test {

using engine::Engine;
using engine::Vec2;
using engine::grid::PointMass;
using engine::grid::Spring;
using engine::grid::WarpingGrid;

// A grid of `columns` x `rows` points one unit apart with its minimum corner at `corner`.
WarpingGrid* MakeGrid(int columns, int rows, Vec2 corner = {0, 0}) {
    auto* g = engine::NewObject("Grid")->AddComponent<WarpingGrid>();
    g->spacing = {1, 1};
    g->size = {corner.x, corner.y, static_cast<float>(columns - 1), static_cast<float>(rows - 1)};
    return g;
}

bool AllStill(const WarpingGrid& g) {
    for (int c = 0; c < g.columns(); ++c)
        for (int r = 0; r < g.rows(); ++r)
            if (!(g.Point(c, r).Velocity == Vec2{}) || !(g.Point(c, r).acceleration == Vec2{}))
                return false;
    return true;
}

class WarpingGridTest : public ::testing::Test {
  protected:
    Engine eng;
};

// The lattice of a few sizes: anchor springs on the border, loose ones at every third inner
// point, springs between neighbours, and the lines a frame draws.
TEST_F(WarpingGridTest, LatticeHasItsSprings) {
    struct Case {
        int columns, rows;
        int border, loose, horizontal, vertical;
    };
    const Case cases[] = {
        {5, 5, 16, 1, 20, 20},    // the one loose spring at column 3, row 3
        {7, 4, 18, 0, 24, 21},    // no inner row is a multiple of 3
        {10, 10, 36, 4, 90, 90},  // columns and rows 3 and 6
        {2, 2, 4, 0, 2, 2},       // all border
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.columns) + " x " + std::to_string(k.rows));
        WarpingGrid* g = MakeGrid(k.columns, k.rows, {100, 100});  // out of the kick's reach
        ASSERT_TRUE(g->CreateGrid());
        ASSERT_EQ(g->columns(), k.columns);
        ASSERT_EQ(g->rows(), k.rows);
        int border = 0, loose = 0, horizontal = 0, vertical = 0;
        for (const Spring& s : g->springs()) {
            if (s.End1->InverseMass == 0) {
                // Anchor springs: the anchor sits under its point, so their target length is 0.
                EXPECT_EQ(s.End2->InverseMass, 1);
                EXPECT_FLOAT_EQ(s.TargetLength, 0);
                if (s.Stiffness == 0.1f && s.Damping == 0.1f) ++border;
                if (s.Stiffness == 0.002f && s.Damping == 0.02f) {
                    ++loose;
                    if (k.columns == 5) {
                        EXPECT_EQ(s.End2->Position, (Vec2{103, 103}));
                    }
                }
                continue;
            }
            EXPECT_EQ(s.Stiffness, 0.28f);
            EXPECT_EQ(s.Damping, 0.06f);
            EXPECT_FLOAT_EQ(s.TargetLength, 0.95f);  // neighbours one unit apart
            if (s.End1->Position.y == s.End2->Position.y) ++horizontal;
            if (s.End1->Position.x == s.End2->Position.x) ++vertical;
        }
        EXPECT_EQ(border, k.border);
        EXPECT_EQ(loose, k.loose);
        EXPECT_EQ(horizontal, k.horizontal);
        EXPECT_EQ(vertical, k.vertical);
        EXPECT_EQ(static_cast<int>(g->springs().size()),
                  k.border + k.loose + k.horizontal + k.vertical);
        const int c = k.columns, r = k.rows;
        EXPECT_EQ(g->lineCount(), (r - 1) * (c - 2) + (r - 2) * (c - 1) + 2 * (r - 2) * (c - 2));
    }
}

// Points lie on the spacing from the minimum corner; anchors are fixed copies.
TEST_F(WarpingGridTest, PointsStartOnTheSpacing) {
    auto* g = engine::NewObject("Grid")->AddComponent<WarpingGrid>();
    g->size = {-2, -1, 4.1f, 2.05f};
    g->spacing = {0.5f, 0.25f};
    ASSERT_TRUE(g->CreateGrid());
    EXPECT_EQ(g->columns(), 9);  // ⌊4.1 / 0.5⌋ + 1
    EXPECT_EQ(g->rows(), 9);     // ⌊2.05 / 0.25⌋ + 1
    EXPECT_EQ(g->Anchor(8, 4).Position, (Vec2{2, 0}));
    EXPECT_EQ(g->Anchor(8, 4).InverseMass, 0);
    EXPECT_EQ(g->Point(0, 0).InverseMass, 1);
    EXPECT_FLOAT_EQ(g->Point(3, 2).damping, 0.98f * 0.6f);  // inside the kick: damped more
}

// Out of the kick's reach the lattice stays exactly where it was built, though every spring
// is stretched past its target length; inside it only the kick sets it moving.
TEST_F(WarpingGridTest, RestsUntilKicked) {
    WarpingGrid* far = MakeGrid(6, 6, {50, 50});
    ASSERT_TRUE(far->CreateGrid());
    const Vec2 before = far->Point(2, 3).Position;
    EXPECT_TRUE(AllStill(*far));
    EXPECT_TRUE(far->atRest());
    for (int i = 0; i < 30; ++i) far->Step();
    EXPECT_TRUE(AllStill(*far));
    EXPECT_EQ(far->Point(2, 3).Position, before);

    WarpingGrid* near = MakeGrid(9, 9, {-4, -4});
    ASSERT_TRUE(near->CreateGrid());
    // The kick: an implosive 0.2 at the origin, radius 5, on the moving points only.
    const PointMass& p = near->Point(6, 4);  // at (2, 0)
    EXPECT_NEAR(p.acceleration.x, 0.2f * 10 * -2 / (100 + 2), 1e-6f);
    EXPECT_EQ(near->Point(0, 0).acceleration, (Vec2{}));  // √32 away: out of reach
    EXPECT_EQ(near->Point(4, 4).acceleration, (Vec2{}));  // at the centre: no direction
    near->Step();
    EXPECT_LT(near->Point(6, 4).Position.x, 2.0f);
    for (int i = 0; i < 30; ++i) near->Step();
    EXPECT_NE(near->Point(0, 0).Position, (Vec2{-4, -4}));  // the springs carried it out
    EXPECT_EQ(near->Anchor(0, 0).Position, (Vec2{-4, -4}));
}

// After a blow the stretched lattice comes to rest again, and stays exactly still until the
// next force (springs skipped one by one would leave it shimmering for ever).
TEST_F(WarpingGridTest, ComesToRestAfterABlow) {
    auto* g = engine::NewObject("Grid")->AddComponent<WarpingGrid>();
    g->spacing = {0.16f, 0.16f};
    g->size = {-3.2f, -5.6f, 6.401f, 11.201f};
    ASSERT_TRUE(g->CreateGrid());
    EXPECT_FALSE(g->atRest());  // the kick
    int steps = 0;
    while (!g->atRest() && steps < 1200) g->Step(), ++steps;
    EXPECT_LT(steps, 600);  // within ten seconds
    g->ApplyExplosiveForce(8, {0.3f, 1}, 1.8f);
    EXPECT_FALSE(g->atRest());
    steps = 0;
    while (!g->atRest() && steps < 1200) g->Step(), ++steps;
    EXPECT_LT(steps, 600);
    const Vec2 rest = g->Point(21, 40).Position;
    const size_t lines = g->thinLines()->segments.size();
    for (int i = 0; i < 120; ++i) g->Step();
    EXPECT_TRUE(AllStill(*g));
    EXPECT_EQ(g->Point(21, 40).Position, rest);
    EXPECT_EQ(g->thinLines()->segments.size(), lines);
    g->ApplyDirectedForce({0.05f, 0}, rest, 0.5f);
    g->Step();
    EXPECT_GT(g->Point(21, 40).Position.x, rest.x);
}

// A point is drawn where it was until it has moved further than the tolerance.
TEST_F(WarpingGridTest, DrawsSlightMovesWhereTheyWere) {
    WarpingGrid* g = MakeGrid(7, 7, {100, 100});
    g->drawTolerance = 0.05f;
    ASSERT_TRUE(g->CreateGrid());
    const auto before = g->thinLines()->segments;
    g->ApplyDirectedForce({0.002f, 0}, {103, 103}, 0.5f);  // point (3, 3) only
    g->Step();
    EXPECT_GT(g->Point(3, 3).Position.x, 103.0f);
    ASSERT_EQ(g->thinLines()->segments.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(g->thinLines()->segments[i].a, before[i].a);
        EXPECT_EQ(g->thinLines()->segments[i].b, before[i].b);
    }
    g->ApplyDirectedForce({0.2f, 0}, g->Point(3, 3).Position, 0.5f);
    g->Step();
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved += !(g->thinLines()->segments[i].a == before[i].a) ||
                 !(g->thinLines()->segments[i].b == before[i].b);
    EXPECT_GT(moved, 0);
}

// A spring only pulls, and only when an end moves.
TEST_F(WarpingGridTest, SpringPullsOnlyWhenMovingAndStretched) {
    PointMass a({0, 0}, 1), b({1, 0}, 1);
    Spring s(&a, &b, 0.28f, 0.06f);
    EXPECT_FLOAT_EQ(s.TargetLength, 0.95f);
    b.Position = {10, 0};  // far past its length, but both ends still
    s.Update();
    EXPECT_EQ(a.acceleration, (Vec2{}));
    EXPECT_EQ(b.acceleration, (Vec2{}));
    b.Velocity = {0.01f, 0};
    s.Update();
    EXPECT_GT(a.acceleration.x, 0);  // pulled together
    EXPECT_LT(b.acceleration.x, 0);
    a.acceleration = b.acceleration = {};
    b.Position = {0.5f, 0};  // shorter than its target: slack
    s.Update();
    EXPECT_EQ(a.acceleration, (Vec2{}));
}

// A point's step: a crawl stops, the damping of a blow lasts one step.
TEST_F(WarpingGridTest, PointStepStopsACrawlAndRestoresDamping) {
    PointMass p({0, 0}, 1);
    p.ApplyForce({0.0005f, 0});  // squared speed below 1e-6
    p.Update();
    EXPECT_EQ(p.Velocity, (Vec2{}));
    EXPECT_FLOAT_EQ(p.Position.x, 0.0005f);
    p.ApplyForce({1, 0});
    p.IncreaseDamping(0.6f);
    p.Update();
    EXPECT_FLOAT_EQ(p.Velocity.x, 0.98f * 0.6f);
    EXPECT_FLOAT_EQ(p.damping, PointMass::DAMPING);
    PointMass anchor({0, 0}, 0);
    anchor.ApplyForce({5, 5});
    anchor.Update();
    EXPECT_EQ(anchor.Position, (Vec2{}));
}

// An explosive force of 8 at radius 1.8 reaches only the moving points nearer than 1.8.
TEST_F(WarpingGridTest, ExplosiveForceStaysInsideItsRadius) {
    WarpingGrid* g = MakeGrid(11, 11, {100, 100});
    g->spacing = {0.5f, 0.5f};
    g->size = {95, 95, 5, 5};
    ASSERT_TRUE(g->CreateGrid());
    const Vec2 at{97.5f, 97.5f};
    g->ApplyExplosiveForce(8, at, 1.8f);
    int pushed = 0;
    for (int c = 0; c < g->columns(); ++c)
        for (int r = 0; r < g->rows(); ++r) {
            const PointMass& p = g->Point(c, r);
            const Vec2 off = p.Position - at;
            const float d = off.magnitude();
            if (d < 1.8f && d > 0) {
                ++pushed;
                EXPECT_NEAR(p.acceleration.x, 8 * 100 * off.x / (10000 + d), 1e-6f);
                EXPECT_NEAR(p.acceleration.y, 8 * 100 * off.y / (10000 + d), 1e-6f);
                EXPECT_FLOAT_EQ(p.damping, 0.98f * 0.6f);
            } else if (d >= 1.8f) {
                EXPECT_EQ(p.acceleration, (Vec2{})) << c << "," << r;
                EXPECT_FLOAT_EQ(p.damping, 0.98f);
            }
        }
    EXPECT_EQ(pushed, 36);  // (d / 0.5)² <= 12 on the half-unit lattice, less the centre
    g->Step();
    EXPECT_GT(g->Point(6, 5).Position.x, 98.0f);  // pushed outwards
    for (int i = 0; i < 20; ++i) g->Step();
    EXPECT_EQ(g->Anchor(6, 5).Position, (Vec2{98, 97.5f}));
}

// The three forces on one point one unit right of where they are applied.
TEST_F(WarpingGridTest, ForcesPushPullAndDrag) {
    struct Case {
        const char* name;
        void (*apply)(WarpingGrid&, Vec2 at);
        Vec2 acceleration;
        float damping;
    };
    const Case cases[] = {
        {"explosive",
         [](WarpingGrid& g, Vec2 at) { g.ApplyExplosiveForce(2, at, 1.5f); },
         {2 * 100.0f / 10001, 0},
         0.98f * 0.6f},
        {"implosive",
         [](WarpingGrid& g, Vec2 at) { g.ApplyImplosiveForce(2, at, 1.5f); },
         {-2 * 10.0f / 101, 0},
         0.98f * 0.6f},
        {"directed",
         [](WarpingGrid& g, Vec2 at) {
             g.ApplyDirectedForce({0, 3}, at, 1.5f);
         },
         {0, 10 * 3.0f / 11},
         0.98f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WarpingGrid* g = MakeGrid(5, 5, {100, 100});
        ASSERT_TRUE(g->CreateGrid());
        k.apply(*g, {101, 102});  // point (2, 2) is 1 to the right
        const PointMass& p = g->Point(2, 2);
        EXPECT_NEAR(p.acceleration.x, k.acceleration.x, 1e-6f);
        EXPECT_NEAR(p.acceleration.y, k.acceleration.y, 1e-6f);
        EXPECT_FLOAT_EQ(p.damping, k.damping);
        EXPECT_EQ(g->Point(4, 2).acceleration, (Vec2{}));  // 3 away
    }
}

// Paused or not built, the grid holds still and drops forces.
TEST_F(WarpingGridTest, PausedOrUnbuiltDropsForces) {
    WarpingGrid* g = MakeGrid(5, 5, {-2, -2});
    g->ApplyExplosiveForce(8, {0, 0}, 5);  // not built yet: nothing to push, no harm
    EXPECT_FALSE(g->initialised());
    ASSERT_TRUE(g->CreateGrid());
    for (int i = 0; i < 5; ++i) eng.Tick(1.0 / 60);
    g->paused = true;
    const Vec2 held = g->Point(1, 1).Position;
    const Vec2 acc = g->Point(1, 1).acceleration;
    g->ApplyExplosiveForce(8, {0, 0}, 5);
    g->ApplyImplosiveForce(8, {0, 0}, 5);
    g->ApplyDirectedForce({3, 3}, {0, 0}, 5);
    EXPECT_EQ(g->Point(1, 1).acceleration, acc);
    EXPECT_EQ(g->forcesReceived(), 5);  // counted all the same: the first, the kick, these
    for (int i = 0; i < 5; ++i) eng.Tick(1.0 / 60);
    EXPECT_EQ(g->Point(1, 1).Position, held);
    g->paused = false;
    eng.Tick(1.0 / 60);
    EXPECT_NE(g->Point(1, 1).Position, held);
}

// Disabling destroys the lines at once; building again starts from rest.
TEST_F(WarpingGridTest, DisableDropsLinesAndRebuildStartsOver) {
    WarpingGrid* g = MakeGrid(7, 7, {-3, -3});
    g->glowWidth = 0.1f;
    g->glowColour = engine::Color(1, 1, 1, 0.2f);
    ASSERT_TRUE(g->CreateGrid());
    ASSERT_NE(g->thinLines(), nullptr);
    EXPECT_GT(g->glowLines()->segments.size(), 0u);
    EXPECT_EQ(g->glowLines()->segments.size(), g->thickLines()->segments.size());
    g->ApplyExplosiveForce(20, {0.5f, 0.5f}, 3);
    for (int i = 0; i < 10; ++i) eng.Tick(1.0 / 60);
    EXPECT_NE(g->Point(3, 3).Position, (Vec2{0, 0}));

    g->DisableGrid();
    EXPECT_FALSE(g->initialised());
    EXPECT_EQ(g->thinLines(), nullptr);
    EXPECT_EQ(g->lineCount(), 0);
    eng.Tick(1.0 / 60);
    EXPECT_EQ(eng.Find("Grid/GridLines"), nullptr);
    EXPECT_TRUE(eng.FindObjectsOfType<engine::LineBatch>().empty());

    g->paused = true;  // no kick: the rebuilt lattice shows its rest shape
    ASSERT_TRUE(g->CreateGrid());
    EXPECT_EQ(g->Point(3, 3).Position, (Vec2{0, 0}));
    EXPECT_TRUE(AllStill(*g));
    EXPECT_EQ(eng.FindObjectsOfType<engine::LineBatch>().size(), 3u);
}

// Without an area and spacing nothing is built, and nothing breaks.
TEST_F(WarpingGridTest, UnconfiguredGridIsNotBuilt) {
    struct Case {
        engine::Rect size;
        Vec2 spacing;
    };
    const Case cases[] = {{{0, 0, 4, 4}, {0, 1}},
                          {{0, 0, 4, 4}, {1, -1}},
                          {{0, 0, -1, 4}, {1, 1}},
                          {{0, 0, 1e6f, 1e6f}, {0.01f, 0.01f}},
                          {{0, 0, NAN, 4}, {1, 1}}};
    for (const Case& k : cases) {
        auto* g = engine::NewObject("Grid")->AddComponent<WarpingGrid>();
        g->size = k.size;
        g->spacing = k.spacing;
        engine::Debug::Clear();
        EXPECT_FALSE(g->configured());
        EXPECT_FALSE(g->CreateGrid());
        EXPECT_FALSE(g->initialised());
        EXPECT_EQ(g->lineCount(), 0);
        g->ApplyExplosiveForce(8, {0, 0}, 5);
        EXPECT_EQ(engine::Debug::Lines().size(), 1u);
    }
    eng.Tick(1.0 / 60);
}

// Smooth drawing bends a strongly curved line through its Catmull-Rom point.
TEST_F(WarpingGridTest, SmoothBendsCurvedLines) {
    const Vec2 p0{0, 0}, p1{1, 0}, p2{2, 1}, p3{3, 3};
    EXPECT_EQ(WarpingGrid::CatmullRom(p0, p1, p2, p3, 0), p1);
    EXPECT_EQ(WarpingGrid::CatmullRom(p0, p1, p2, p3, 1), p2);
    const Vec2 half = WarpingGrid::CatmullRom(p0, p1, p2, p3, 0.5f);
    EXPECT_NEAR(half.x, 1.5f, 1e-6f);

    int lines[2] = {};
    for (auto method : {WarpingGrid::DrawMethod::Quick, WarpingGrid::DrawMethod::Smooth}) {
        WarpingGrid* g = MakeGrid(9, 9, {-4, -4});
        // Short enough that no line of the lattice at rest is split (its bend points lie
        // within a unit of the midpoints).
        g->spacing = {1.5f, 1.5f};
        g->size = {-6, -6, 12, 12};
        g->drawMethod = method;
        g->paused = true;
        ASSERT_TRUE(g->CreateGrid());
        const int straight = g->lineCount();
        EXPECT_EQ(straight, 8 * 7 + 7 * 8 + 2 * 7 * 7);
        g->paused = false;
        g->ApplyDirectedForce({0, 40}, {0, 0}, 2);
        g->Step();
        lines[static_cast<int>(method)] = g->lineCount() - straight;
    }
    EXPECT_EQ(lines[0], 0);
    EXPECT_GT(lines[1], 0);
}

}  // namespace grid_test

// The enemy movers: screen limits, single walkers, formations, vertical groups and the
// speed-up as a round empties.
#include <gtest/gtest.h>

#include "InvadersFixture.h"
#include "engine/Debug.h"
#include "games/invaders/ClassicMovement.h"
#include "games/invaders/EnemyMoveReceiver.h"
#include "games/invaders/EnemyMoveSpeedAdjuster.h"
#include "games/invaders/EnemyMovement.h"
#include "games/invaders/ScreenBounds.h"
#include "games/invaders/VerticalGroupMovement.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Counts the speed steps it is given.
class SpeedCounter : public Component, public AdjustableMoveSpeed {
  public:
    int steps = 0;
    // Counting the calls instead of changing a speed lets the speed-up test see exactly how many
    // steps it was given after each removal.
    void IncrementSpeed() override { ++steps; }
};

// Sets up a camera and then a tagged ScreenBounds for each test. The world limits are worked out
// from the camera's view, so a test of the movers needs both in place before its first frame.
class InvadersMovementTest : public mugloo_test::InvadersFixture {
  protected:
    void SetUp() override {
        InvadersFixture::SetUp();
        AddCamera();
        GameObject* b = eng->CreateObject("Bounds");
        b->tag = Tags::Bounds;
        bounds = b->AddComponent<ScreenBounds>();
    }
    ScreenBounds* bounds = nullptr;
};

// The allowed area runs from 0.1 to 0.9 across and from 0.2 to 1 upwards, in viewport units, and
// its edges count as inside. Each edge is paired with a point 0.01 beyond it.
TEST_F(InvadersMovementTest, BoundsIncludeTheirExactLimits) {
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {{{0.1f, 0.5f}, true}, {{0.9f, 0.5f}, true}, {{0.5f, 0.2f}, true},
                 {{0.5f, 1}, true},    {{0.09f, 0.5f}, false}, {{0.5f, 0.19f}, false},
                 {{0.91f, 1}, false},  {{0.5f, 1.01f}, false}};
    for (const auto& c : cases) EXPECT_EQ(bounds->IsWithinBounds(c.p), c.inside) << c.p.x << "," << c.p.y;
    const Vec2 world = bounds->GetHorizontalBounds();
    // The left edge of the view is at -2.8125, and 0.1 of the width is 0.5625, which gives -2.25.
    EXPECT_NEAR(world.x, -2.25f, 1e-4f);  // viewport 0.1 of a 5.625-unit-wide view
    EXPECT_NEAR(world.y, -world.x, 1e-4f);
}

// Left alone gives a negative sign. Up and Down are accepted as starting directions too, but the
// walker then sets off to the right.
TEST_F(InvadersMovementTest, AWalkerStartsRightUnlessToldLeft) {
    const struct {
        MovementDirection dir;
        float sign;
    } cases[] = {{MovementDirection::Left, -1},
                 {MovementDirection::Right, 1},
                 {MovementDirection::Up, 1},
                 {MovementDirection::Down, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.dir));
        GameObject* e = PlainEnemy(nullptr, {0, 2});
        EnemyMovement* mv = nullptr;
        {
            // The scope holds back the component's waking until it closes, so the direction is
            // already set when the walker first reads its fields.
            Engine::BuildScope scope(*eng);
            mv = e->AddComponent<EnemyMovement>();
            mv->initialMoveDir = c.dir;
        }
        Frames(1);
        mv->Begin();
        // 90 frames are 1.5 s, so about half a second of walking remains after the fade.
        Frames(90);  // the 1 s fade, then steps
        ASSERT_TRUE(mv->moving());
        EXPECT_GT(e->transform().position().x * c.sign, 0.1f);
        EXPECT_FLOAT_EQ(e->transform().position().y, 2) << "along the row first";
        // The walker is removed, and a frame is run, so that the next case starts with an empty
        // row.
        Destroy(e);
        Frames(1);
    }
}

// A walker does not remember a pause made during its fade. Pause comes at frame 20 of about 60,
// and by frame 80 the walker is moving without any call to Resume.
TEST_F(InvadersMovementTest, AWalkerPausedDuringItsFadeMovesWhenTheFadeEnds) {
    GameObject* e = PlainEnemy(nullptr, {0, 2});
    auto* mv = e->AddComponent<EnemyMovement>();
    Frames(1);
    mv->Begin();
    Frames(20);
    mv->Pause();
    Frames(60);
    EXPECT_TRUE(mv->moving());
    EXPECT_NE(e->transform().position().x, 0.0f);
}

// Unlike a single walker, a formation keeps a pause made during its fade. The fade still runs to
// its end, so ready() turns true while the position stays at 0 until Resume.
TEST_F(InvadersMovementTest, AFormationPausedWhileFadingStaysStillUntilResumed) {
    GameObject* c = eng->CreateObject("Formation");
    for (int i = 0; i < 3; ++i) PlainEnemy(&c->transform(), {static_cast<float>(i) * 0.6f - 0.6f, 2});
    auto* mv = c->AddComponent<ClassicMovement>();
    mv->moveSpeed = 1;
    Frames(1);
    mv->Begin();
    mv->Pause();
    Frames(90);
    EXPECT_TRUE(mv->ready());
    EXPECT_FLOAT_EQ(c->transform().position().x, 0);
    mv->Resume();
    Frames(10);
    EXPECT_GT(c->transform().position().x, 0.1f);
}

// Both speed and drop grow with each speed-up, and the turning point is taken from the members
// still alive, not from the formation's first width.
TEST_F(InvadersMovementTest, AFormationTurnsOnItsOutermostSurvivorAndDropsDeeperAfterSpeedUps) {
    GameObject* c = eng->CreateObject("Formation");
    GameObject* right = nullptr;
    for (int i = 0; i < 3; ++i) {
        GameObject* e = PlainEnemy(&c->transform(), {static_cast<float>(i) * 0.6f - 0.6f, 2});
        // The enemies stand at -0.6, 0 and 0.6, so the last one made is the rightmost.
        if (i == 2) right = e;
    }
    ClassicMovement* mv = nullptr;
    {
        Engine::BuildScope scope(*eng);
        mv = c->AddComponent<ClassicMovement>();
        mv->moveSpeed = 2;
        mv->yDrop = 0.1f;
    }
    Frames(1);
    mv->Begin();
    // Just over the 60 frames of the fade, so the speed-ups reach a formation that has only begun
    // to move.
    Frames(62);
    ASSERT_TRUE(mv->ready());
    mv->IncrementSpeed();
    mv->IncrementSpeed();
    // Two steps take the drop from 0.1 to 0.1 x 1.3 x 1.3 = 0.169.
    EXPECT_NEAR(mv->yDrop, 0.169f, 1e-6f);
    EXPECT_FLOAT_EQ(mv->moveSpeed, 6);
    Destroy(right);  // the rightmost dies while the formation moves right
    Frames(1);
    // The limit is 2.25. With the right enemy gone the outermost member sits at local x 0, so the
    // formation itself travels to about 2.25. Had the dead enemy still counted, it would turn near
    // 1.65. The slack of 0.11 below is just over one frame's travel at speed 6, which is 6 / 60 =
    // 0.1.
    const float limit = bounds->GetHorizontalBounds().y;
    ASSERT_TRUE(RunUntil([&] { return mv->moveIndex() == 0; }, 3.0));
    // The survivor now at the right (local x 0) reached the bound; the dropped row is 0.169 lower.
    EXPECT_GE(c->transform().position().x + 0.0f, limit - 0.11f);
    EXPECT_NEAR(c->transform().position().y, -0.169f, 1e-4f);
    EXPECT_TRUE(Debug::Contains("changedirection"));
}

TEST_F(InvadersMovementTest, AGroupWithoutMembersGoesAndOneWithABadDirectionNeverMoves) {
    // Held in a Ref because the group destroys itself during the test. The Ref then reads as
    // false, where a plain pointer would dangle.
    Ref<GameObject> empty = eng->CreateObject("EmptyGroup");
    empty->AddComponent<VerticalGroupMovement>();
    GameObject* bad = eng->CreateObject("UpGroup");
    GameObject* m = PlainEnemy(&bad->transform(), {0, 2});
    // The receiver makes this enemy a member, so the group stays alive and its stillness comes
    // from the direction alone.
    m->AddComponent<EnemyMoveReceiver>();
    VerticalGroupMovement* up = nullptr;
    {
        Engine::BuildScope scope(*eng);
        up = bad->AddComponent<VerticalGroupMovement>();
        up->moveDirection = MovementDirection::Up;
    }
    Frames(1);
    empty->GetComponent<VerticalGroupMovement>()->Begin();
    up->Begin();
    Frames(90);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(Debug::Contains("No move state created for direction: Up"));
    // An exact comparison, since a group without a move state must not have taken even one small
    // step.
    EXPECT_EQ(m->transform().position(), (Vec3{0, 2, 0}));
}

// The expected counts are running totals, one entry after each removal. With 4 enemies the share
// left goes 75 %, 50 %, 25 %, so the single step comes from the last-enemy rule.
TEST_F(InvadersMovementTest, ARoundSpeedsUpNearItsEndAndForItsLastEnemy) {
    const struct {
        int enemies;
        std::vector<int> stepsAfterEachRemoval;
    } cases[] = {
        {10, {0, 0, 0, 0, 0, 0, 0, 1, 2, 2}},  // 2 left (20 %), then the last one
        {4, {0, 0, 1, 1}},                     // 20 % is never reached before one is left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemies);
        GameObject* root = nullptr;
        SpeedCounter* counter = nullptr;
        {
            // The enemies, the counter and the adjuster are all attached before anything wakes, so
            // the round and the adjuster start with the full set in place.
            Engine::BuildScope scope(*eng);
            root = eng->CreateObject("Round");
            root->AddComponent<Round>();
            for (int i = 0; i < c.enemies; ++i) PlainEnemy(&root->transform(), {0, 1});
            counter = root->AddComponent<SpeedCounter>();
            root->AddComponent<EnemyMoveSpeedAdjuster>();
        }
        Frames(1);
        auto links = root->GetComponentsInChildren<RoundEnemyImpl>();
        std::vector<int> seen;
        for (RoundEnemyImpl* l : links) {
            // An escape takes the enemy out of the round within the call, so the counter can be
            // read without running a frame.
            l->EscapedWave();
            seen.push_back(counter->steps);
        }
        EXPECT_EQ(seen, c.stepsAfterEachRemoval);
        Frames(1);
    }
}

}  // namespace

}  // namespace invaders_test

// The single-enemy movers: the corner walker, the diver, the dasher, the bouncer, the
// wrap-around slider and the challenge flier, and the wobble they share.
#include <gtest/gtest.h>

#include <cmath>

#include "InvadersFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/invaders/ChallengeMovement.h"
#include "games/invaders/DirectionalMovement.h"
#include "games/invaders/DropDownMovement.h"
#include "games/invaders/EnemyQuickMovement.h"
#include "games/invaders/ScreenBounds.h"
#include "games/invaders/ScreenBoundsBounceMovement.h"
#include "games/invaders/StationaryMovement.h"
#include "games/invaders/VerticalWrapAroundMovement.h"
#include "games/invaders/YMovementOscillation.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// A gun that remembers how often it was asked to fire.
class ShotCounter : public Component, public ShootRequestable {
  public:
    // Counts requests, not shots: a mover that asks for two projectiles at a corner adds 2.
    int requests = 0;
    void RequestShoot() override { ++requests; }
};

// Loads no game scene: the camera and the screen bounds are put in by hand, and the tests set one
// mover at a time on a plain enemy.
class InvadersSpecialMovementTest : public mugloo_test::InvadersFixture {
  protected:
    void SetUp() override {
        // Comes first because it makes the engine that the lines below use.
        InvadersFixture::SetUp();
        AddCamera();
        GameObject* b = eng->CreateObject("Bounds");
        b->tag = Tags::Bounds;
        b->AddComponent<ScreenBounds>();
    }
    /// A plain enemy at `pos` with a counting gun under it.
    GameObject* Armed(Vec2 pos, ShotCounter** gun) {
        GameObject* e = PlainEnemy(nullptr, pos);
        GameObject* g = eng->CreateObject("Gun");
        // A child of the enemy, which is where the movers' requests to shoot reach it. With false
        // it keeps its local position and so sits on the enemy.
        g->transform().SetParent(&e->transform(), false);
        *gun = g->AddComponent<ShotCounter>();
        return e;
    }
    Vec2 Pos(GameObject* o) const {
        const Vec3 p = o->transform().position();
        return {p.x, p.y};
    }
    /// Runs the 1 s entry fade.
    void Fade(EnemyMove* mv) {
        // One frame passes between adding the mover and beginning it. The caller sets the mover's
        // fields before calling Fade, so they are in place by then.
        Frames(1);
        mv->Begin();
        // Two frames more than the 60 of the fade, so the mover is already under way when this
        // returns.
        Frames(62);
    }
};

TEST_F(InvadersSpecialMovementTest, TheWobbleFollowsSinOfTwiceXAndTheIdleOneKeepsThePosition) {
    GameObject* o = eng->CreateObject("Wobbler");
    const struct {
        float x, y, scale, offset;
    } cases[] = {{0, 1, 0.01f, 0}, {0.7f, 1, 0.01f, 0}, {-1.3f, 2, 0.5f, 0.25f}};
    for (const auto& c : cases) {
        o->transform().SetPosition({c.x, c.y, 0});
        const Vec3 w =
            YMovementOscillationImpl(&o->transform(), c.scale, c.offset).GetOscillation();
        EXPECT_FLOAT_EQ(w.x, c.x);
        EXPECT_NEAR(w.y, c.y + c.scale * std::sin(2 * c.x) + c.offset, 1e-6f);
        const Vec3 idle = YIdleOscillation(&o->transform()).GetOscillation();
        EXPECT_FLOAT_EQ(idle.y, c.y);
    }
}

// The directions repeat as a cycle. At each corner the walker asks for its projectiles, turns a
// quarter and aims at a new target, and the move index steps on once the rest is over. The loop
// follows one full cycle and checks each leg at that moment.
TEST_F(InvadersSpecialMovementTest, TheCornerWalkerZigzagsDownFiringAtEveryCorner) {
    ShotCounter* gun = nullptr;
    GameObject* e = Armed({0, 2}, &gun);
    auto* mv = e->AddComponent<DirectionalMovement>();
    mv->moveDirections = {MovementDirection::Right, MovementDirection::Down,
                          MovementDirection::Left, MovementDirection::Down};
    mv->numOfProjectilesToRequest = 2;
    mv->rotateSpeed = 360;  // each quarter turn ends within the corner's rest
    Fade(mv);
    ASSERT_TRUE(mv->moving());
    // Each corner stops the leg within 0.2 of its 2-unit length, and aims 2 units on.
    const struct {
        // The direction just walked and the one that comes after it; the last row leads back to
        // the first leg.
        Vec2 leg, next;
        float turned;  // degrees of the corner's quarter turn, as the routine leaves them
    } legs[] = {{{1, 0}, {0, -1}, 90},
                {{0, -1}, {-1, 0}, 180},
                {{-1, 0}, {0, -1}, 270},
                {{0, -1}, {1, 0}, 360}};
    int corner = 0;
    Vec2 from{0, 2};  // the start
    for (const auto& l : legs) {
        SCOPED_TRACE(corner);
        // Waits for the index of the next leg, which goes back to 0 after the fourth. Turn, shots
        // and new target are all done by then.
        ASSERT_TRUE(RunUntil([&] { return mv->currentMoveIndex() == (corner + 1) % 4; }, 2.0));
        ++corner;
        const Vec2 walked = Pos(e) - from;
        // The dot product is the distance along the leg. The walker counts as arrived within 0.2
        // of the target, so a leg measures between 1.8 and 2.
        EXPECT_GT(Vec2::Dot(walked, l.leg), 1.8f - 1e-3f);
        EXPECT_LE(Vec2::Dot(walked, l.leg), 2.0f + 1e-3f);
        // The cross product with the unit direction is the distance strayed to the side.
        EXPECT_LT(std::fabs(walked.x * l.leg.y - walked.y * l.leg.x), 1e-3f) << "a straight leg";
        // The next target is set from the place really reached, not from the ideal corner: a
        // walker that stops at x 1.85 aims straight down from 1.85. Short legs therefore shift the
        // whole path, and for the same reason the next leg is measured from the current position.
        EXPECT_LT(Vec2::Distance(mv->currentTarget(), Pos(e) + l.next * 2), 1e-3f);
        EXPECT_EQ(gun->requests, 2 * corner);
        const float z = e->transform().eulerAngles().z;
        // Brings both angles into one turn, so that the 360 of the last corner compares as 0.
        EXPECT_NEAR(std::fmod(z + 720, 360.0f), std::fmod(l.turned, 360.0f), 1.0f);
        from = Pos(e);
    }
}

TEST_F(InvadersSpecialMovementTest, TheCornerWalkerIsPutBackAfterFourCornersInARowOffScreen) {
    GameObject* e = PlainEnemy(nullptr, {0, 0});
    auto* mv = e->AddComponent<DirectionalMovement>();
    mv->moveDirections = {MovementDirection::Right};
    // A step is 10 / 60 = 0.17 units, shorter than the 0.2 within which a corner counts as
    // reached, so the walker does not leap over its target.
    mv->moveSpeed = 10;
    mv->pauseOnTargetReach = 0.1f;
    Fade(mv);
    // Corners at x = 2 (on screen), 4, 6, 8 (off) and 10: the 4th off screen sends it home.
    const struct {
        // The ideal corner, used to label the case. The real position falls behind it by up to 0.2
        // for each leg walked.
        float x;
        // Grows by one at each corner off the screen and is back at 0 once the walker has been
        // sent home.
        int offscreen;
        bool home;
    } corners[] = {{2, 0, false}, {4, 1, false}, {6, 2, false}, {8, 3, false}, {10, 0, true}};
    float from = 0;
    for (const auto& c : corners) {
        SCOPED_TRACE(c.x);
        // The target moves on at the end of each corner's rest; each leg stops up to 0.2 short.
        const Vec2 target = mv->currentTarget();
        // With a single direction the move index stays 0, so a change of the target is what marks
        // the end of a corner.
        ASSERT_TRUE(RunUntil([&] { return mv->currentTarget().x != target.x; }, 2.0));
        const float x = e->transform().position().x;
        if (c.home) {
            // Home is 0, 0 here, the point where the enemy was placed.
            EXPECT_FLOAT_EQ(x, 0);
            EXPECT_FLOAT_EQ(e->transform().position().y, 0);
        } else {
            EXPECT_GT(x - from, 1.8f - 1e-3f);
            EXPECT_LE(x - from, 2.0f + 1e-3f);
        }
        EXPECT_EQ(mv->offscreenCount(), c.offscreen);
        from = x;
    }
}

// Two angles are at work: the snap to the full quarter at each corner, and a slow turn that keeps
// its own angle from one corner to the next. While a turn runs its angle shows; when a corner cuts
// it off, the snap shows.
TEST_F(InvadersSpecialMovementTest, ACornerReachedMidTurnCutsTheTurnShortAndTheNextCornerTurnsOn) {
    GameObject* e = PlainEnemy(nullptr, {0, 2});
    auto* mv = e->AddComponent<DirectionalMovement>();
    mv->moveDirections = {MovementDirection::Right, MovementDirection::Down};
    mv->moveSpeed = 10;
    // A leg of at least 1.8 units at speed 10 takes 0.18 s, and with this rest a corner comes
    // about every 0.28 s, long before the 1.5 s turn is done.
    mv->pauseOnTargetReach = 0.1f;
    mv->rotateSpeed = 60;  // a quarter turn takes 1.5 s, corners come every 0.28 s
    Fade(mv);
    const auto z = [&] { return e->transform().eulerAngles().z; };
    // Corner 1: the snap to 90 is overridden by the turn's first step, which runs on.
    ASSERT_TRUE(RunUntil([&] { return mv->currentMoveIndex() == 1; }, 1.0));
    // During the 0.1 s rest the turn covers about 6 degrees at 60 a second, far from the 90 of the
    // snap.
    const float midTurn = z();
    EXPECT_GT(midTurn, 1);
    EXPECT_LT(midTurn, 20);
    // Corner 2 comes while that turn still runs: it ends, and the snap to 180 stays.
    ASSERT_TRUE(RunUntil([&] { return mv->currentMoveIndex() == 0; }, 1.0));
    EXPECT_NEAR(z(), 180, 1e-3f);
    Frames(5);
    EXPECT_NEAR(z(), 180, 1e-3f) << "no turn runs on";
    // Corner 3 starts a new turn where the cut one stopped: back below 90 and turning.
    ASSERT_TRUE(RunUntil([&] { return mv->currentMoveIndex() == 1; }, 1.0));
    // Above the angle of corner 1, so the turn did not start again from 0; below 90, so it did not
    // go on from the snap to 180 either.
    const float resumed = z();
    EXPECT_GT(resumed, midTurn);
    EXPECT_LT(resumed, 90);
    Frames(5);
    EXPECT_NEAR(z(), resumed + 5, 1e-2f) << "one degree a frame at 60 a second";
}

// Follows one whole dive: up a little, down through the bottom, in again from above, and back to
// its height, where the countdown to the next dive starts. Highest and lowest points are gathered
// on the way.
TEST_F(InvadersSpecialMovementTest, TheDiverWindsUpDivesWrapsAndSettlesAgain) {
    GameObject* e = PlainEnemy(nullptr, {0.5f, 2});
    auto* mv = e->AddComponent<DropDownMovement>();
    // Equal ends of the range make the random wait a fixed 0.2 s.
    mv->minMaxSecsBetweenDrop = {0.2f, 0.2f};
    mv->dropSpeed = 4;
    mv->bounceUpSpeed = 3;
    Fade(mv);
    float top = -100, bottom = 100;
    bool reentered = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const float y = e->transform().position().y;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
            // The enemy settles near y 2, so a height above 4.5 is taken as the sign that it has
            // come round to the top.
            if (y > 4.5f) reentered = true;
            // The countdown also runs before the first dive, so it means "settled again" only
            // together with the re-entry.
            return reentered && mv->currentDropSec() > 0;
        },
        5.0));
    EXPECT_GT(top, 2.7f) << "the wind-up rises above its settle height";
    EXPECT_LT(bottom, -4.9f) << "the dive leaves through the bottom";
    const float y = e->transform().position().y;
    EXPECT_LE(y, 2.2f + 1e-3f);
    EXPECT_GT(y, 1.7f) << "settled near its old height";
    EXPECT_NEAR(e->transform().position().x, 0.5f, 1e-4f) << "no twitch at twitch speed 0";
}

TEST_F(InvadersSpecialMovementTest, ADiverPushedOffTheSideComesBackFromTopCentreAndSettles) {
    GameObject* e = PlainEnemy(nullptr, {1, 1});
    auto* mv = e->AddComponent<DropDownMovement>();
    // A wait of 50 s keeps dives out of the test, so the return from above can come only from the
    // push.
    mv->minMaxSecsBetweenDrop = {50, 50};
    mv->dropSpeed = 4;
    mv->twitchSpeed = 0.5f;
    Fade(mv);
    // Read before the push: the height the diver is expected to come back to.
    const float settle = mv->dropY();
    // Beyond the side of the screen. One frame later the mover has put it at x 0 above the visible
    // area, from where it sinks back.
    e->transform().SetPosition({4, 1, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(e->transform().position().x, 0);
    EXPECT_GT(e->transform().position().y, 4.8f);
    ASSERT_TRUE(RunUntil([&] { return mv->currentDropSec() > 0; }, 5.0));
    EXPECT_LE(e->transform().position().y, settle + 0.1f);
    EXPECT_GT(e->transform().position().y, settle - 0.6f);
}

// A crossing runs: dash, turn at the turn point, one shot, turn back, dash on and wrap. Rightward
// and leftward dashes mirror each other, with the turn at -90 or 90 degrees.
TEST_F(InvadersSpecialMovementTest, TheDasherTurnsFiresTurnsBackAndWrapsOncePerCrossing) {
    const struct {
        MovementDirection dir;
        float start, turnAt, angle;
    } cases[] = {{MovementDirection::Right, -2, 1, -90}, {MovementDirection::Left, 2, -1, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.dir));
        ShotCounter* gun = nullptr;
        GameObject* e = Armed({c.start, 1}, &gun);
        auto* mv = e->AddComponent<EnemyQuickMovement>();
        mv->movementDirection = c.dir;
        mv->xTurnAroundPosition = c.turnAt;
        mv->moveSpeed = 6;
        mv->rotateSpeed = 600;
        Fade(mv);
        // The second crossing shows that wrapping arms the turn again.
        for (int crossing = 1; crossing <= 2; ++crossing) {
            SCOPED_TRACE(crossing);
            ASSERT_TRUE(RunUntil([&] { return mv->turningAround(); }, 3.0));
            const float x = e->transform().position().x;
            // The factor is 1 for a rightward dash and -1 for a leftward one, so one comparison
            // serves both: x >= 1 going right, and -x >= 1, which is x <= -1, going left.
            EXPECT_GE(x * -c.angle / 90, c.turnAt * -c.angle / 90 - 1e-4f)
                << "at or past the turn point";
            // A frame's step is 6 / 60 = 0.1, so the turn starts within a step or two of its
            // point.
            EXPECT_LT(std::fabs(x - c.turnAt), 0.2f);
            float extreme = 0;
            ASSERT_TRUE(RunUntil(
                [&] {
                    const float z = e->transform().eulerAngles().z;
                    // Euler angles may read 270 for -90; folding them to the range from -180 to
                    // 180 keeps the sign that tells the two directions apart.
                    const float signedZ = z > 180 ? z - 360 : z;
                    if (std::fabs(signedZ) > std::fabs(extreme)) extreme = signedZ;
                    return !mv->turningAround();
                },
                2.0));
            EXPECT_NEAR(extreme, c.angle, 0.5f);
            // One request per crossing, added up over both.
            EXPECT_EQ(gun->requests, crossing);
            // The enemy is still past its turn point here, and this flag is what keeps it from
            // turning again at once. The 20 frames below carry it 2 units further without a turn.
            EXPECT_TRUE(mv->wrapAroundRequired());
            // It dashes on without turning again until it has wrapped.
            Frames(20);
            EXPECT_FALSE(mv->turningAround());
        }
        Destroy(e);
        Frames(1);
    }
}

TEST_F(InvadersSpecialMovementTest, ADasherHeadingNeitherLeftNorRightStandsStillAndNeverTurns) {
    ShotCounter* gun = nullptr;
    GameObject* e = Armed({0, 1}, &gun);
    auto* mv = e->AddComponent<EnemyQuickMovement>();
    mv->movementDirection = MovementDirection::Up;
    // At x 0 a rightward dasher would be past -1 and turn straight away. Heading up, the enemy is
    // under way as far as moving() tells, but it neither moves, turns nor fires.
    mv->xTurnAroundPosition = -1;  // already past it, as a rightward dash would read it
    Fade(mv);
    ASSERT_TRUE(mv->moving());
    Frames(60);
    EXPECT_FALSE(mv->turningAround());
    EXPECT_EQ(gun->requests, 0);
    EXPECT_FLOAT_EQ(Pos(e).x, 0);
    EXPECT_FLOAT_EQ(Pos(e).y, 1);
    EXPECT_FLOAT_EQ(e->transform().eulerAngles().z, 0);
}

// The first part checks the random start direction and one bounce with a direction of known slope;
// the second pauses and resumes the same enemy with the flag off and on.
TEST_F(InvadersSpecialMovementTest, TheBouncerReflectsOffAWallAndMayFlyThroughThePlayersDeath) {
    constexpr int kWallLayer = 11;
    GameObject* wall = eng->CreateObject("Wall");
    wall->tag = Tags::BoundsCollider;
    wall->layer = kWallLayer;
    wall->transform().SetPosition({2.5f, 1, 0});
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.2f, 6};

    GameObject* e = PlainEnemy(nullptr, {1, 1});
    // No gravity, so that the flight comes from the mover alone.
    e->AddComponent<Rigidbody2D>()->gravityScale = 0;
    auto* mv = e->AddComponent<ScreenBoundsBounceMovement>();
    // The mask has one bit per layer: bit 11 picks out the wall.
    mv->hitMask = 1 << kWallLayer;
    Frames(1);
    const Vec2 d0 = mv->currentDirection();
    for (float v : {d0.x, d0.y}) {
        // Neither part may be close to zero, or the enemy would fly almost straight along one
        // axis.
        EXPECT_GE(std::fabs(v), ScreenBoundsBounceMovement::MIN_INITIAL_VECTOR_VALUE);
        EXPECT_LE(std::fabs(v), 1.0f);
    }
    // Replaces the random direction, so that the wall is surely met and the slope is known. Its
    // length is about 1.02, not 1, which gives the unit length check after the bounce something to
    // find.
    mv->SetCurrentDirection({1, 0.2f});
    mv->Begin();
    Frames(62);
    ASSERT_TRUE(RunUntil([&] { return mv->currentDirection().x < 0; }, 3.0));
    const Vec2 d = mv->currentDirection();
    EXPECT_NEAR(d.magnitude(), 1, 1e-4f) << "a unit direction after the bounce";
    // An upright wall turns x round and keeps y: the slope 0.2 / 1 becomes 0.2 / -1 = -0.2,
    // whatever the length.
    EXPECT_NEAR(d.y / d.x, -0.2f, 0.02f) << "mirrored about the wall";
    EXPECT_LT(e->transform().position().x, 2.5f);

    const struct {
        bool continueOnDeath;
        bool movesWhilePaused;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.continueOnDeath);
        mv->continueMovementOnPlayerDeath = c.continueOnDeath;
        mv->Pause();
        const Vec2 before = Pos(e);
        Frames(10);
        EXPECT_EQ(Vec2::Distance(Pos(e), before) > 0.05f, c.movesWhilePaused);
        mv->Resume();
        // Taken anew after Resume, so that movement during the pause does not count towards the
        // check.
        const Vec2 resumed = Pos(e);
        Frames(5);
        EXPECT_GT(Vec2::Distance(Pos(e), resumed), 0.05f);
    }
}

// The 1 s fade begins after the 2 s delay: nothing is seen at 1.9 s, about half at 2.5 s and all
// of it at 3.2 s. The enemy can be hit only once it has faded in, so at half alpha the collider is
// still off.
TEST_F(InvadersSpecialMovementTest, TheChallengeFlierWaitsItsDelayThenFadesIn) {
    GameObject* e = PlainEnemy(nullptr, {2.5f, 1});
    auto* mv = e->AddComponent<ChallengeMovement>();
    mv->startDelay = 2;
    mv->moveSpeed = 0.5f;
    Frames(1);
    mv->Begin();
    auto* sprite = e->GetComponent<SpriteRenderer>();
    const struct {
        float at;  // seconds after Begin
        float minAlpha, maxAlpha;
        bool hittable;
    } samples[] = {{1.9f, 0, 0, false}, {2.5f, 0.3f, 0.7f, false}, {3.2f, 1, 1, true}};
    float now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        // Runs on from the last sample: 114, 36 and 42 frames. Rounding matters, since 2.5 - 1.9
        // in floats can fall just short of 0.6 and would be cut to 35.
        Frames(static_cast<int>(std::lround((s.at - now) * 60)));
        now = s.at;
        EXPECT_GE(sprite->color.a, s.minAlpha);
        EXPECT_LE(sprite->color.a, s.maxAlpha);
        EXPECT_EQ(e->GetComponent<Collider2D>()->enabled(), s.hittable);
    }
    EXPECT_LT(e->transform().position().x, 2.5f) << "flying once faded in";
}

TEST_F(InvadersSpecialMovementTest, TheRoundListUsesEverySpecialMover) {
    using Has = bool (*)(GameObject*);
    const struct {
        const char* round;
        const char* mover;
        // A plain function pointer is enough, as the lambdas capture nothing. Each names its mover
        // as a type, which a table of strings could not do.
        Has has;
    } cases[] = {
        {"InvadersRound3", "DirectionalMovement",
         [](GameObject* r) { return r->GetComponentInChildren<DirectionalMovement>() != nullptr; }},
        {"InvadersRound4", "ChallengeMovement",
         [](GameObject* r) { return r->GetComponentInChildren<ChallengeMovement>() != nullptr; }},
        {"InvadersRound5", "VerticalWrapAroundMovement",
         [](GameObject* r) {
             return r->GetComponentInChildren<VerticalWrapAroundMovement>() != nullptr;
         }},
        {"InvadersRound6", "EnemyQuickMovement",
         [](GameObject* r) { return r->GetComponentInChildren<EnemyQuickMovement>() != nullptr; }},
        {"InvadersRound6", "DropDownMovement",
         [](GameObject* r) { return r->GetComponentInChildren<DropDownMovement>() != nullptr; }},
        {"InvadersRound7", "ScreenBoundsBounceMovement",
         [](GameObject* r) {
             return r->GetComponentInChildren<ScreenBoundsBounceMovement>() != nullptr;
         }},
        {"InvadersRound7", "StationaryMovement",
         [](GameObject* r) { return r->GetComponentInChildren<StationaryMovement>() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.round) + " " + c.mover);
        GameObject* r = Instantiate(c.round);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(c.has(r));
        // One round at a time: the next is made after this one is gone.
        Destroy(r);
        Frames(1);
    }
}

// ---- The wrap-around slider in a played round --------------------------------------------------

class InvadersWrapAroundTest : public InvadersSpecialMovementTest {
  protected:
    /// A manager playing a round of `count` sliders heading left, set to leave when last.
    void Play(int count) {
        // The count is captured by value, because the template stays registered and is run later,
        // when the manager asks for the round.
        eng->RegisterTemplate("WrapRound", [count] {
            GameObject* root = NewObject("WrapRound");
            root->AddComponent<Round>()->roundType = RoundType::Wave;
            for (int i = 0; i < count; ++i) {
                GameObject* e =
                    PlainEnemy(&root->transform(), {-2.0f + 1.2f * static_cast<float>(i), 2});
                auto* mv = e->AddComponent<VerticalWrapAroundMovement>();
                mv->moveSpeed = 4;
                mv->oscillateY = i == 0;
                mv->removeWhenLastEnemy = true;
            }
            return root;
        });
        {
            Engine::BuildScope scope(*eng);
            GameObject* o = eng->CreateObject("GameManager");
            o->tag = Tags::GameController;
            gm = o->AddComponent<GameManager>();
            // Filled inside the build scope the manager is added in, ahead of the frame that
            // brings up its round.
            gm->roundPrefabs = {"WrapRound"};
        }
        Frames(1);
        // A failed assertion here leaves only Play, not the test that called it.
        ASSERT_TRUE(gm->currentRound());
    }
    GameManager* gm = nullptr;
};

struct WrapCase {
    // One slider is the last enemy from the start and leaves; of two, neither is the last, so they
    // wrap.
    int count;
    bool escapes;
};

class InvadersWrapAroundCaseTest : public InvadersWrapAroundTest,
                                   public ::testing::WithParamInterface<WrapCase> {};

TEST_P(InvadersWrapAroundCaseTest, TheLastSliderLeavesThroughTheEdgeWhileTwoWrap) {
    const WrapCase c = GetParam();
    Play(c.count);
    // Refs, because the slider may be destroyed during the run and the round may go with its last
    // enemy.
    Ref<Round> round = gm->currentRound();
    Ref<VerticalWrapAroundMovement> first =
        round->GetComponentInChildren<VerticalWrapAroundMovement>();
    ASSERT_TRUE(first);
    float maxX = -10;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!first) return true;
            maxX = std::max(maxX, first->transform().position().x);
            // The sliders start left of the centre and head left, so an x above 3 can come only
            // from a wrap.
            return maxX > 3;
        },
        8.0));
    if (c.escapes) {
        EXPECT_FALSE(first) << "gone through the edge";
        // Either the round is already gone or it counts no enemies; both mean that the escape
        // ended it.
        EXPECT_TRUE(!round || round->enemiesRemaining() == 0);
    } else {
        ASSERT_TRUE(first) << "wrapped to the right edge";
        // A frame's step is 4 / 60 = 0.07, so the slider is caught close to the edge it came in
        // by.
        EXPECT_NEAR(first->transform().position().x, 3.2f, 0.2f);
        EXPECT_EQ(round->enemiesRemaining(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(LastOrNot, InvadersWrapAroundCaseTest,
                         ::testing::Values(WrapCase{1, true}, WrapCase{2, false}));

}  // namespace

}  // namespace invaders_test

// The boss parts: the fade-in, the activation with its warning blink (held while the player
// is away), the chain, the invulnerability until activation, pause and resume, and the six
// attacks; and the boss rounds of the game's list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "InvadersFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "games/invaders/BossPartDirectional.h"
#include "games/invaders/BossPartDropDown.h"
#include "games/invaders/BossPartQuick.h"
#include "games/invaders/BossPartSeperateShip.h"
#include "games/invaders/BossPartShoot.h"
#include "games/invaders/BossPartTop.h"
#include "games/invaders/EnemyShoot.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/Projectile.h"
#include "games/invaders/Rotate.h"
#include "games/invaders/RoundText.h"
#include "games/invaders/ScreenBounds.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_boss_test {
using namespace Invaders;

// A gun that remembers how often it was asked to fire.
class ShotCounter : public Component, public ShootRequestable {
  public:
    int requests = 0;
    // Counting the requests lets a test tell when a part asked for a shot without any projectile
    // having to fly.
    void RequestShoot() override { ++requests; }
};

// The round's report target: counts the reports.
class ReportCounter : public Component, public RoundManagement {
  public:
    int roundsOver = 0;
    // Needed because the interface demands it. The chain test looks at the round-over reports
    // alone, so this one is dropped.
    void OnChallengeRoundOver(int, int) override {}
    void OnRoundOver() override { ++roundsOver; }
};

// Used as a bit in a part's hitMask: 1 << 11 lets its ray find these walls, while 1 << 12 makes
// the same ray pass them by.
constexpr int kWallLayer = 11;

// Scene shared by the part tests: a camera, the screen bounds and a living ship. The builders and
// helpers below are public because the table of lambdas in one test calls Part through an
// InvadersBossTest reference, which C++ refuses for a protected member of the base class.
class InvadersBossTest : public mugloo_test::InvadersFixture {
  protected:
    void SetUp() override {
        InvadersFixture::SetUp();
        AddCamera();
        GameObject* b = eng->CreateObject("Bounds");
        b->tag = Tags::Bounds;
        b->AddComponent<ScreenBounds>();
        // The ship first: the parts look its health up when they are created.
        Engine::BuildScope scope(*eng);
        player = eng->CreateObject("Player");
        player->tag = Tags::Player;
        player->transform().SetPosition(PlayerHealth::SPAWN_POSITION);
        health = player->AddComponent<PlayerHealth>();
        // A short death keeps the respawn test inside its 3 s limit: 1 s dead and 0.41 s of
        // blinking make 1.41 s.
        health->secondsToRespawn = 1;
    }

  public:
    /// A plain enemy at `pos` carrying a part of type P, with a counting gun under it when
    /// `gun` is given.
    template <class P>
    P* Part(Vec2 pos, ShotCounter** gun = nullptr) {
        Engine::BuildScope scope(*eng);
        GameObject* e = PlainEnemy(nullptr, pos);
        if (gun) {
            GameObject* g = eng->CreateObject("Gun");
            g->transform().SetParent(&e->transform(), false);
            *gun = g->AddComponent<ShotCounter>();
        }
        // The part comes last, when the gun is already a child of its object. The engine owns the
        // object, so the returned pointer is valid until the test destroys it.
        return e->AddComponent<P>();
    }
    /// A part with one timed shooter under it (a platform or a top).
    template <class P>
    P* ArmedPart(Vec2 pos, EnemyShoot** shooter) {
        Engine::BuildScope scope(*eng);
        GameObject* e = PlainEnemy(nullptr, pos);
        GameObject* g = eng->CreateObject("Gun");
        g->transform().SetParent(&e->transform(), false);
        *shooter = g->AddComponent<EnemyShoot>();
        (*shooter)->projectilePrefab = kEnemyShotTemplate;
        // As in Part, the shooter is in place with its projectile set before the part is added.
        return e->AddComponent<P>();
    }
    static Vec2 Pos(const Component* c) {
        const Vec3 p = c->transform().position();
        return {p.x, p.y};
    }
    static SpriteRenderer* Sprite(const Component* c) { return c->GetComponent<SpriteRenderer>(); }
    // Two conditions: the collider is switched on, and a physics query at the part's centre
    // returns this very collider. Another collider found first at that point would also make this
    // false, so tests keep their parts apart.
    static bool Hittable(const Component* c) {
        return c->GetComponent<Collider2D>()->enabled() &&
               Physics2D::OverlapPoint(Pos(c)) == c->GetComponent<Collider2D>();
    }
    /// Runs the fade-in (1 s) of parts that do not activate themselves.
    void FadeIn(std::initializer_list<BossPartImpl*> parts) {
        // One frame for freshly created parts to start up before Begin is called on them.
        Frames(1);
        for (BossPartImpl* p : parts) p->Begin();
        // 62 frames at 1/60 s are 1.03 s, two frames more than the fade, so the parts are fully
        // shown on return.
        Frames(62);
    }
    /// Fades `part` in and activates it: 0.6 s wait and 1.08 s of blinking.
    void FadeAndActivate(BossPartImpl* part) {
        FadeIn({part});
        part->Activate();
        // The 2 s limit leaves room over the 1.68 s of waiting and blinking. A failed ASSERT
        // returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return part->hasBeenActivated(); }, 2.0));
    }
    /// A wall trigger around the play area.
    GameObject* Wall(Vec2 pos, Vec2 size, int layer = kWallLayer) {
        // The layer decides whether a part's ray can see the wall, and the tag marks it as an edge
        // of the play area.
        GameObject* w = eng->CreateObject("BoundsCollider");
        w->tag = Tags::BoundsCollider;
        w->layer = layer;
        w->transform().SetPosition({pos.x, pos.y, 0});
        auto* box = w->AddComponent<BoxCollider2D>();
        // A trigger reports contacts but pushes nothing back, so a part that turns round here does
        // so by its own bounce, and one that does not bounce flies straight through.
        box->isTrigger = true;
        box->size = size;
        return w;
    }

    // Both are set in SetUp and owned by the engine. Tests move the ship or hit it through them.
    GameObject* player = nullptr;
    PlayerHealth* health = nullptr;
};

// ---- The shared frame ---------------------------------------------------------------------------

TEST_F(InvadersBossTest, AFirstPartFadesInWaitsThenBlinksTwelveTimesAndOnlyThenCanBeHit) {
    // Timeline checked here, counted from Begin: faded in at 1.0 s, blinking from 1.6 s, open to
    // hits and attacking from about 2.68 s.
    ShotCounter* gun = nullptr;
    auto* part = Part<BossPartDirectional>({0, 1}, &gun);
    part->moveDirections = {MovementDirection::Right};
    part->isFirst = true;
    Frames(1);
    SpriteRenderer* sprite = Sprite(part);
    EXPECT_EQ(sprite->color.a, 0) << "invisible before the round begins it";
    EXPECT_FALSE(Hittable(part));
    const float begun = Time::time();
    part->Begin();
    // Half a second is half of the fade. The wide band of 0.2 to 0.8 checks that the alpha is on
    // its way without fixing the exact curve.
    Frames(30);
    EXPECT_GT(sprite->color.a, 0.2f);
    EXPECT_LT(sprite->color.a, 0.8f);
    EXPECT_FALSE(Hittable(part)) << "fading";
    // After the fade the first part activates itself: 0.6 s of rest, then the blink. Fine
    // frames keep the waits' rounding to whole frames small.
    constexpr double kFine = 1.0 / 600;
    // Half of the fade has already run, so about 0.5 s of this 1 s limit is needed.
    ASSERT_TRUE(RunUntil([&] { return part->activating(); }, 1.0, kFine));
    const float activated = Time::time();
    EXPECT_NEAR(activated - begun, 1.0f, 0.02f);
    EXPECT_EQ(sprite->color.a, 1);
    // Counts changes of the sprite's enabled state, not whole blinks. Twelve is even, so the
    // sprite ends as it began, visible.
    int toggles = 0;
    bool on = sprite->enabled();
    // Negative means no toggle seen yet. The first one sets it and so separates the rest before
    // the blink from the blink itself.
    float blinkStart = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (sprite->enabled() != on) {
                on = sprite->enabled();
                ++toggles;
                if (blinkStart < 0) blinkStart = Time::time();
            }
            // Checked on each polled frame, so a single hittable frame during the rest or the
            // blink fails the test.
            if (!part->hasBeenActivated()) EXPECT_FALSE(Hittable(part)) << "blinking";
            return part->hasBeenActivated();
        },
        3.0, kFine));
    EXPECT_NEAR(blinkStart - activated, BossPartImpl::ACTIVATION_DELAY, 0.02f);
    // 12 waits of 0.09 s, each ending on the first frame at or past its end.
    EXPECT_GE(Time::time() - blinkStart, 1.08f - 1e-3f);
    // Each of the 12 waits may overrun by up to one fine frame: 12/600 = 0.02 s, which puts the
    // upper end at 1.10 s.
    EXPECT_LE(Time::time() - blinkStart, 1.08f + 12 * kFine + 1e-3f);
    EXPECT_EQ(toggles, 12);
    EXPECT_TRUE(sprite->enabled());
    EXPECT_TRUE(Hittable(part));
    EXPECT_TRUE(part->moving()) << "the attack starts";
}

// The ship dies in the middle of the part's wait. The warning has to be held until the player can
// see it, then run in full.
TEST_F(InvadersBossTest, APartWaitingItsTurnDoesNotBlinkWhileThePlayerIsDead) {
    auto* part = Part<BossPartDirectional>({0, 1});
    part->moveDirections = {MovementDirection::Right};
    FadeIn({part});
    ASSERT_FALSE(part->activating()) << "not first: it waits for the part before it";
    part->Activate();
    Frames(18);  // 0.3 s of the 0.6 s wait
    // One point is fatal to the ship here, as the next line requires.
    health->OnHit(1);
    ASSERT_TRUE(health->dead());
    EXPECT_TRUE(part->waitingForPlayerToSpawn());
    SpriteRenderer* sprite = Sprite(part);
    // Dead for 1 s and blinking back in for 0.41 s: no warning all that while.
    bool blinked = false;
    // Without the hold the blink would begin 0.3 s into the death, well before the respawn, and
    // the predicate would catch the sprite switched off. The result is not used because the
    // assertion after it says more clearly whether the ship came back.
    RunUntil(
        [&] {
            blinked = blinked || !sprite->enabled();
            return !health->dead();
        },
        3.0);
    ASSERT_FALSE(health->dead()) << "respawned";
    EXPECT_FALSE(blinked);
    EXPECT_FALSE(part->hasBeenActivated());
    EXPECT_FALSE(part->waitingForPlayerToSpawn());
    // Back: the blink starts at once and lasts 1.08 s.
    Frames(2);
    // Two frames after the respawn the sprite is already off, which is the first toggle of the
    // blink. The rest of the 0.6 s wait is not served again.
    EXPECT_FALSE(sprite->enabled());
    EXPECT_FALSE(part->hasBeenActivated());
    // About 1.05 s of the blink is left, so 1.2 s is enough only if no second wait comes before
    // it.
    ASSERT_TRUE(RunUntil([&] { return part->hasBeenActivated(); }, 1.2));
    EXPECT_TRUE(sprite->enabled());
}

// Kills three parts one after another and checks at each step who is active, who still waits, and
// that the round is reported over once, after the last death.
TEST_F(InvadersBossTest, AChainActivatesInOrderEachPartInvulnerableUntilItsTurnAndTheRoundEnds) {
    GameObject* gc = eng->CreateObject("GameController");
    gc->tag = Tags::GameController;
    // Stands in for the game's controller as the receiver of the round's reports.
    auto* reports = gc->AddComponent<ReportCounter>();
    BossPartImpl* parts[3] = {};
    GameObject* root = nullptr;
    {
        Engine::BuildScope scope(*eng);
        root = eng->CreateObject("BossRound");
        root->AddComponent<Round>()->roundType = RoundType::Boss;
        for (int i = 0; i < 3; ++i) {
            GameObject* e =
                PlainEnemy(&root->transform(), {-1.5f + 1.5f * static_cast<float>(i), 1});
            // At 0.5 units a second, and killed as soon as it is activated, no part comes near x
            // -10, so no volley gets in the way of the chain.
            auto* q = e->AddComponent<BossPartQuick>();
            q->movementDirection = MovementDirection::Left;
            q->moveSpeed = 0.5f;
            q->xShootPosition = -10;
            parts[i] = q;
        }
        // Scene order differs from chain order: 2 -> 0 -> 1.
        parts[2]->isFirst = true;
        // The links alone set the order of activation. Making it differ from the order of creation
        // catches a chain that simply follows the children.
        parts[2]->next = parts[0];
        parts[0]->next = parts[1];
    }
    auto* round = root->GetComponent<Round>();
    Frames(1);
    // The round has counted its enemies after one frame. Each death below is measured against this
    // count.
    ASSERT_EQ(round->enemiesRemaining(), 3);
    // Starts the fade of all three parts together. The one marked as first then activates itself,
    // and the others stay shown but closed to hits.
    round->StartRound();
    // Has to match the links set above: parts[2], then parts[0], then parts[1].
    const int order[] = {2, 0, 1};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        BossPartImpl* active = parts[order[step]];
        // The first part needs 1 + 0.6 + 1.08 = 2.68 s from the start of the round, each later one
        // 1.68 s from the death before it.
        ASSERT_TRUE(RunUntil([&] { return active->hasBeenActivated(); }, 3.0));
        EXPECT_TRUE(Hittable(active));
        for (int later = step + 1; later < 3; ++later) {
            BossPartImpl* waiting = parts[order[later]];
            EXPECT_FALSE(waiting->hasBeenActivated());
            EXPECT_FALSE(waiting->activating());
            EXPECT_FALSE(Hittable(waiting)) << "part " << order[later] << " is invulnerable";
            EXPECT_EQ(Sprite(waiting)->color.a, 1) << "but shown";
        }
        EXPECT_EQ(reports->roundsOver, 0);
        // Two fatal hits in one frame: one death, one part fewer, one activation.
        const int before = round->enemiesRemaining();
        active->GetComponent<EnemyHealth>()->ExplosionInRange(100);
        // The object still exists in the frame of its death, so the second blast reaches a dead
        // part and must count for nothing.
        active->GetComponent<EnemyHealth>()->ExplosionInRange(100);
        // Left out on the last pass: step + 1 would be 3, past the end of order, and the death has
        // already ended the round.
        if (step < 2) {
            EXPECT_EQ(round->enemiesRemaining(), before - 1);
            EXPECT_TRUE(parts[order[step + 1]]->activating());
        }
        // Lets the death finish before the next part is watched or the final report is read.
        Frames(1);
    }
    EXPECT_EQ(reports->roundsOver, 1) << "the last part ends the round";
}

// Each case runs the same sequence: resume too early, pause during the blink, activate, resume,
// pause, resume. Movement is allowed only when the part is both activated and not paused.
TEST_F(InvadersBossTest, APartPausedOrResumedBeforeItsActivationOnlyMovesOnceActivatedAndResumed) {
    // Each moving variant, resumed early, stands still; activated and resumed it moves.
    using Make = std::function<BossPartImpl*(InvadersBossTest&)>;
    // The lambdas return the base class, so one loop can drive all five types. Each sets the
    // values that give its part something to move towards in a few frames.
    const struct {
        const char* name;
        Make make;
    } cases[] = {
        {"Directional",
         [](InvadersBossTest& t) {
             auto* p = t.Part<BossPartDirectional>({0, 1});
             p->moveDirections = {MovementDirection::Right, MovementDirection::Down};
             p->moveOffset = 1;
             return p;
         }},
        {"DropDown",
         [](InvadersBossTest& t) {
             auto* p = t.Part<BossPartDropDown>({2, 1});  // tracks the ship at x 0
             // Equal ends fix the random draw at 10 s, longer than the case lasts, so the part
             // keeps tracking and moves sideways towards the ship.
             p->minMaxTimeToDropDown = {10, 10};
             return p;
         }},
        {"Quick",
         [](InvadersBossTest& t) {
             auto* p = t.Part<BossPartQuick>({1, 1});
             p->moveSpeed = 2;
             // The part moves for well under a second here, less than 2 units, so it does not stop
             // at a firing point and look paused.
             p->xShootPosition = -10;
             return p;
         }},
        {"SeperateShip",
         [](InvadersBossTest& t) {
             auto* p = t.Part<BossPartSeperateShip>({0, 1});
             p->moveSpeed = 1;
             return p;
         }},
        {"Top",
         [](InvadersBossTest& t) {
             auto* p = t.Part<BossPartTop>({0, 1});
             p->moveSpeed = 1;
             return p;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BossPartImpl* part = c.make(*this);
        FadeIn({part});
        // Runs the frames itself, so each call moves the game on. The distance is between start
        // and end, and 0.01 is above rounding but below what a moving part covers in 10 frames.
        auto moved = [&](int frames) {
            const Vec2 before = Pos(part);
            Frames(frames);
            return Vec2::Distance(Pos(part), before) > 0.01f;
        };
        part->Pause();
        // An early Resume must not count as permission to attack.
        part->Resume();
        EXPECT_FALSE(moved(20)) << "not yet activated";
        // Paused while it blinks in (the pause menu): activated, it still waits for Resume.
        part->Activate();
        part->Pause();
        // The pause does not stop the warning: the part still becomes activated in time. What it
        // holds back is the attack.
        ASSERT_TRUE(RunUntil([&] { return part->hasBeenActivated(); }, 2.0));
        EXPECT_FALSE(moved(20));
        part->Resume();
        EXPECT_TRUE(moved(10));
        part->Pause();
        EXPECT_FALSE(moved(20));
        part->Resume();
        EXPECT_TRUE(moved(10));
        // The next case should start without this part in the scene.
        Destroy(&part->gameObject());
        Frames(1);
    }
}

// Covers the two parts that drive timed shooters, and where they differ: who passes a pause on to
// the guns.
TEST_F(InvadersBossTest, GunPartsStartTheirShootersOnlyOnActivationAndResumeThemOnlyThen) {
    EnemyShoot* platformGun = nullptr;
    EnemyShoot* topGun = nullptr;
    BossPartImpl* parts[] = {ArmedPart<BossPartShoot>({-1, 1}, &platformGun),
                             ArmedPart<BossPartTop>({1, 1}, &topGun)};
    EnemyShoot* guns[] = {platformGun, topGun};
    // Both are faded in together so that they share one clock in the steps below.
    FadeIn({parts[0], parts[1]});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The round's general start of shooting is swallowed.
        guns[i]->Begin();
        EXPECT_FALSE(guns[i]->shooting());
    }
    // The platform pauses its guns; the top leaves that to the guns' own registration.
    for (BossPartImpl* p : parts) p->Pause();
    EXPECT_TRUE(platformGun->paused());
    EXPECT_FALSE(topGun->paused());
    parts[0]->Resume();
    // Two seconds, longer than the longest resume delay of 1.5 s, so a resume that had wrongly
    // been passed on would show by now.
    Frames(120);
    EXPECT_TRUE(platformGun->paused()) << "a platform not yet activated resumes nothing";
    for (BossPartImpl* p : parts) p->Activate();
    ASSERT_TRUE(RunUntil(
        [&] { return parts[0]->hasBeenActivated() && parts[1]->hasBeenActivated(); }, 2.0));
    // Activation starts the guns although their earlier Begin was swallowed, so nobody has to call
    // Begin a second time.
    for (EnemyShoot* g : guns) EXPECT_TRUE(g->shooting());
    parts[0]->Resume();
    // 95 frames are 1.58 s, just over the longest delay a shooter can draw.
    Frames(95);  // each shooter resumes after its own 0.5 to 1.5 s
    EXPECT_FALSE(platformGun->paused());
}

// ---- The six attacks
// ------------------------------------------------------------------------------

TEST_F(InvadersBossTest, TheWalkerWalksATwoByTwoSquareTurningAtEachCornerAndFiringAtEverySecond) {
    // Follows the walker round six corners, one and a half times round the square, so that the
    // list of directions is seen to start again and the firing to keep its rhythm.
    ShotCounter* gun = nullptr;
    auto* part = Part<BossPartDirectional>({0, 1}, &gun);
    part->moveDirections = {MovementDirection::Right, MovementDirection::Down,
                            MovementDirection::Left, MovementDirection::Up};
    // Each firing asks for two shots, so the count goes 0, 2, 2, 4, 4, 6 over the six corners.
    part->numOfProjectilesToRequest = 2;
    FadeAndActivate(part);
    const struct {
        Vec2 leg;      // the leg that ends at this corner
        int requests;  // shots asked once the corner is reached
        float turned;  // degrees of the quarter turns so far
    } corners[] = {{{1, 0}, 0, 90},  {{0, -1}, 2, 180}, {{-1, 0}, 2, 270},
                   {{0, 1}, 4, 360}, {{1, 0}, 4, 450},  {{0, -1}, 6, 540}};
    const Vec2 start = Pos(part);
    // Start of the leg being measured. It is moved to the place where the walker really stopped,
    // so shortfalls do not add up from leg to leg.
    Vec2 from = start;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& c = corners[i];
        // Within 0.1 of the corner the walker stops: one frame with no step.
        Vec2 prev = Pos(part);
        // A stop counts only after a step has been seen. Otherwise a frame at rest before the leg
        // begins would pass for the corner.
        bool walking = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                const Vec2 now = Pos(part);
                // Two equal positions on successive polled frames mean a frame without a step.
                const bool still = Vec2::Distance(now, prev) < 1e-6f;
                prev = now;
                walking = walking || !still;
                return walking && still;
            },
            2.0));
        const Vec2 at = Pos(part);
        const Vec2 walked = at - from;
        // The dot product with a unit leg is the distance walked in the wanted direction. Walking
        // the wrong way gives a negative number and fails.
        EXPECT_GT(Vec2::Dot(walked, c.leg), 1.9f - 1e-3f) << "a leg of 2, ended within 0.1";
        EXPECT_LE(Vec2::Dot(walked, c.leg), 2.0f + 1e-3f);
        // The cross product is the sideways drift: for the leg {1, 0} it comes down to the size of
        // walked.y.
        EXPECT_LT(std::fabs(walked.x * c.leg.y - walked.y * c.leg.x), 1e-3f) << "a straight leg";
        // Opposite legs differ by at most 0.1, so after four of them the walker is within about
        // 0.14 of its start.
        if (i == 3) EXPECT_LT(Vec2::Distance(at, start), 0.25f) << "the square closes";
        from = at;
        EXPECT_EQ(gun->requests, c.requests);
        // 0.4 s is enough for the turn, as 90 degrees at 320 a second take 0.28 s, and still falls
        // within the rest.
        Frames(24);
        EXPECT_LT(Vec2::Distance(Pos(part), at), 1e-5f) << "resting";
        // fmod keeps the sign of its input, so 720 is added first: -90 becomes 630 and then 270,
        // the same heading as three quarter turns.
        const float z = std::fmod(part->transform().eulerAngles().z + 720, 360.0f);
        EXPECT_NEAR(z, std::fmod(c.turned, 360.0f), 1.0f)
            << "a quarter turn at 320 degrees a second";
        // Waits until the walker has left the corner, so that the next pass starts in the middle
        // of a leg.
        ASSERT_TRUE(RunUntil([&] { return Vec2::Distance(Pos(part), at) > 0.05f; }, 1.0));
    }
}

TEST_F(InvadersBossTest,
       TheDiverRisesToDropYPlusTheWindUpFallsWrapsTo5Point2AndTracksAgainAt1Point2) {
    // One full cycle of the diver: 1.5 s of tracking, the wind-up, the fall, the wrap to the top,
    // and back to tracking.
    ShotCounter* gun = nullptr;
    auto* part = Part<BossPartDropDown>({0, 1}, &gun);
    // Equal ends take the randomness out of the tracking time.
    part->minMaxTimeToDropDown = {1.5f, 1.5f};
    part->dropSpeed = 2;
    part->bounceUpSpeed = 1.5f;
    part->bounceUpDistance = 0.6f;
    FadeAndActivate(part);
    ASSERT_TRUE(part->tracking());
    // Tracking: one shot a second; the ship is straight below, so no sideways drift.
    ASSERT_TRUE(RunUntil([&] { return !part->tracking(); }, 2.0));
    // In 1.5 s of tracking only the shot at 1 s falls due; the next would come at 2 s.
    EXPECT_EQ(gun->requests, 1);
    EXPECT_NEAR(part->dropY(), 1.2f, 1e-4f);
    const float dt = 1.0f / 60;
    // The extremes start far outside the play area so that the first sample replaces them. A
    // negative reentry means the wrap has not happened yet.
    float top = -100, bottom = 100, reentry = -100, prev = Pos(part).y;
    ASSERT_TRUE(RunUntil(
        [&] {
            const float y = Pos(part).y;
            bottom = std::min(bottom, y);
            // A rise of more than 1 in one frame can only be the wrap, since the wind-up climbs
            // 1.5/60 = 0.025 a frame.
            if (y - prev > 1) reentry = y;
            // The peak is recorded only before the wrap. Afterwards the re-entry height of 5.2
            // would hide the 1.8 of the wind-up.
            if (reentry < 0) top = std::max(top, y);
            prev = y;
            return part->tracking();
        },
        6.0));
    EXPECT_GE(top, 1.8f - 1e-4f) << "the wind-up rises to 1.2 + 0.6";
    // The climb ends on the first frame at or past 1.8, so it can overshoot by one step of 0.025.
    EXPECT_LE(top, 1.8f + 1.5f * dt + 1e-4f);
    EXPECT_LT(bottom, BossPartDropDown::BOTTOM + 0.35f) << "out through the bottom";
    EXPECT_FLOAT_EQ(reentry, BossPartDropDown::TOP) << "back in at the top";
    const float y = Pos(part).y;
    EXPECT_LE(y, 1.2f) << "tracking again once back at its height";
    // Guards against tracking that starts again far too low, after the diver has fallen past its
    // height for a while.
    EXPECT_GT(y, 0.5f);
    EXPECT_FLOAT_EQ(part->currentDropDownTime(), 0) << "a new while of tracking";
    EXPECT_NEAR(Pos(part).x, 0, 1e-4f);
}

TEST_F(InvadersBossTest, TheDiverEasesTowardsTheShipWhileTracking) {
    auto* part = Part<BossPartDropDown>({2, 1});
    part->minMaxTimeToDropDown = {10, 10};
    part->horMoveSpeed = 3;
    FadeAndActivate(part);
    // Moved after the activation, so the new gap is there from the next frame on.
    player->transform().SetPosition({-1, -3, 0});
    const float x0 = Pos(part).x;
    Frames(1);
    const float x1 = Pos(part).x;
    // From x 2 the gap to -1 is -3, and one frame moves the part by -3 x 3 / 60 = -0.15. The step
    // shrinks along with the gap.
    EXPECT_NEAR(x1 - x0, (-1 - x0) * 3 / 60.0f, 1e-4f) << "the gap closes by speed x frame time";
    // Each frame closes a twentieth of what is left, so the ship's x is approached but not met
    // exactly. A gap of 3 falls below 0.01 after about 1.9 s.
    ASSERT_TRUE(RunUntil([&] { return std::fabs(Pos(part).x + 1) < 0.01f; }, 3.0));
    // Tracking changes x alone. The height is left to the dive.
    EXPECT_NEAR(Pos(part).y, 1, 1e-5f);
}

// Both directions are run for two crossings, because the second shot shows that the wrap armed the
// part again.
TEST_F(InvadersBossTest, TheDasherFiresAtItsFiringPointStandsStillWrapsAndFiresAgainNextCrossing) {
    const struct {
        MovementDirection dir;
        float start, shootAt;
    } cases[] = {{MovementDirection::Left, 2, 0}, {MovementDirection::Right, -2, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.dir));
        ShotCounter* gun = nullptr;
        auto* part = Part<BossPartQuick>({c.start, 1}, &gun);
        part->movementDirection = c.dir;
        part->moveSpeed = 6;
        part->xShootPosition = c.shootAt;
        // The length of the stand after a volley. The check for standing still has to fit inside
        // it.
        part->delayBeforeMoving = 0.5f;
        FadeAndActivate(part);
        // Multiplying by the sign turns both directions into the same comparison: moving left, x
        // -0.05 against a firing point of 0 becomes 0.05 >= 0.
        const float sign = c.dir == MovementDirection::Left ? -1.0f : 1.0f;
        for (int crossing = 1; crossing <= 2; ++crossing) {
            SCOPED_TRACE(crossing);
            ASSERT_TRUE(RunUntil([&] { return part->shooting(); }, 3.0));
            const float x = Pos(part).x;
            EXPECT_GE(x * sign, c.shootAt * sign) << "at or past the firing point";
            // A step is 6/60 = 0.1 units, so the part stops at most that far past the firing
            // point.
            EXPECT_LT(std::fabs(x - c.shootAt), 6.0f / 60 + 1e-4f) << "within one step";
            EXPECT_EQ(gun->requests, crossing);
            // 0.45 s, just short of the 0.5 s stand.
            Frames(27);
            EXPECT_FLOAT_EQ(Pos(part).x, x) << "standing still";
            // On across the edge: the wrap puts it on the other side, which re-arms the volley.
            float jump = 0, prev = x;
            ASSERT_TRUE(RunUntil(
                [&] {
                    const float now = Pos(part).x;
                    // A normal step is 0.1, so a change of more than 1 is the wrap. Zero can mean
                    // not seen yet because the part lands at WRAP_X on one side or the other.
                    if (std::fabs(now - prev) > 1) jump = now;
                    prev = now;
                    return jump != 0;
                },
                3.0));
            // A part moving left comes back in on the right, at +WRAP_X, and one moving right at
            // -WRAP_X.
            EXPECT_FLOAT_EQ(jump, -sign * BossPartQuick::WRAP_X);
            EXPECT_FALSE(part->wrapAroundRequired());
            // The wrap arms the next volley without firing one itself.
            EXPECT_EQ(gun->requests, crossing);
        }
        Destroy(&part->gameObject());
        Frames(1);
    }
}

// The same flight at the same walls, run with two ray masks. What differs is whether the ray can
// see the walls, and with it whether the ship bounces or leaves the screen.
TEST_F(InvadersBossTest, ASeparateShipBouncesOnlyWhenItsRayFindsTheWallAndDiesOnceOffScreen) {
    const struct {
        const char* name;
        int mask;
        bool bounces;
    } cases[] = {{"the ray finds the wall", 1 << kWallLayer, true},
                 {"the ray misses", 1 << (kWallLayer + 1), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two walls in the same place: leaving them ends two contacts in one step.
        GameObject* walls[] = {Wall({2.9f, 0}, {0.2f, 10}), Wall({2.9f, 0}, {0.2f, 10})};
        BossPartSeperateShip* part = nullptr;
        {
            // Part opens a scope of its own inside this one, so the body and the rotator are added
            // while the outer scope is still open.
            Engine::BuildScope scope(*eng);
            part = Part<BossPartSeperateShip>({1.5f, 0.5f});
            // Without gravity the path comes from the part's own direction alone, which the
            // mirrored angle below relies on.
            part->gameObject().AddComponent<Rigidbody2D>()->gravityScale = 0;
            auto* spin = part->gameObject().AddComponent<Rotate>();
            spin->waitToActivate = true;
        }
        part->hitMask = c.mask;
        part->moveSpeed = 3;
        Frames(1);
        const Vec2 d0 = part->currentDirection();
        // The starting direction is drawn at random. Both components have a minimum size, so the
        // ship cannot set off level or straight up.
        for (float v : {d0.x, d0.y}) {
            EXPECT_GE(std::fabs(v), BossPartSeperateShip::MIN_INITIAL_VECTOR_VALUE);
            EXPECT_LE(std::fabs(v), 1.0f);
        }
        const Vec2 start{0.9f, 0.25f};  // unnormalised, towards the right wall
        // Replaces the random draw with a known direction, so the angle after the bounce can be
        // worked out.
        part->SetCurrentDirection(start);
        auto* spin = part->GetComponent<Rotate>();
        EXPECT_FALSE(spin->rotating());
        FadeAndActivate(part);
        EXPECT_TRUE(spin->rotating()) << "the pod spins once it breaks away";
        int deaths = 0;
        Ref<EnemyHealth> h = part->GetComponent<EnemyHealth>();
        // The handler writes to a local of this pass, so the connection must end with the pass
        // too.
        ScopedConnection sub = h->onDeath().Subscribe([&] { ++deaths; });
        // The ship may be destroyed during the run. The Ref then turns false, where the plain
        // pointer would dangle.
        Ref<BossPartSeperateShip> ref = part;
        // Ends on either outcome, a bounce or a death. The Ref is tested first because the
        // direction cannot be read from a destroyed part.
        RunUntil([&] { return !ref || ref->currentDirection().x < 0; }, 3.0);
        if (c.bounces) {
            ASSERT_TRUE(ref);
            const Vec2 d = ref->currentDirection();
            EXPECT_NEAR(d.magnitude(), 1, 1e-4f) << "normalised by the bounce";
            // A side wall flips x and keeps y, so the slope goes from 0.25/0.9 = 0.28 to -0.28.
            // The tolerance allows for the ray's own error.
            EXPECT_NEAR(d.y / d.x, -0.25f / 0.9f, 0.03f) << "mirrored about the wall";
            Frames(30);
            EXPECT_TRUE(ref) << "on screen it lives on";
            EXPECT_EQ(deaths, 0);
            Destroy(&ref->gameObject());
        } else {
            EXPECT_FALSE(ref) << "through the wall and off the screen";
            // Two walls are left in one step, yet the death is reported a single time.
            EXPECT_EQ(deaths, 1) << "it dies once";
        }
        for (GameObject* w : walls) Destroy(w);
        Frames(1);
    }
}

// The counterpart of the bounce: with nothing found by the ray, the direction is neither mirrored
// nor normalised.
TEST_F(InvadersBossTest, ASeparateShipWhoseFirstRayMissesKeepsItsUnnormalisedDirection) {
    Wall({2.9f, 0}, {0.2f, 10}, kWallLayer);
    BossPartSeperateShip* part = nullptr;
    {
        Engine::BuildScope scope(*eng);
        part = Part<BossPartSeperateShip>({2.5f, 0.5f});
        part->gameObject().AddComponent<Rigidbody2D>()->gravityScale = 0;
    }
    part->hitMask = 1 << kWallLayer;
    part->moveSpeed = 2;
    Frames(1);
    // Heading away from the wall it touches: the 20-unit ray finds nothing.
    const Vec2 start{-0.7f, 0.8f};
    part->SetCurrentDirection(start);
    // The wall spans x 2.8 to 3.0, so the part now overlaps it while its centre lies just outside.
    part->transform().SetPosition({2.75f, 0.5f, 0});
    FadeAndActivate(part);
    Frames(5);
    EXPECT_EQ(part->currentDirection(), start);
    // The direction has length 1.063, so five frames at speed 2 cover 0.177 units, where a
    // normalised one would give 0.167.
    EXPECT_NEAR(Vec2::Distance(Pos(part), {2.75f, 0.5f}), 5.0f / 60 * 2 * start.magnitude(), 1e-3f)
        << "flying at moveSpeed x the unnormalised length";
}

// Checks the swing on each polled frame, both while the part flies up to the wall and after it has
// turned back.
TEST_F(InvadersBossTest, TheTopSwingsBetweenNoAndAFullTurnAndBouncesOnAShortRay) {
    Wall({0, 2.2f}, {10, 0.2f});
    EnemyShoot* gun = nullptr;
    BossPartTop* part = nullptr;
    {
        Engine::BuildScope scope(*eng);
        part = ArmedPart<BossPartTop>({0, 1}, &gun);
        part->gameObject().AddComponent<Rigidbody2D>()->gravityScale = 0;
    }
    gun->shootBasedOnRotation = true;
    part->hitMask = 1 << kWallLayer;
    part->moveSpeed = 2;
    part->rotateSpeed = 3;
    Frames(1);
    // Mostly upwards, so the wall overhead, with its underside at y 2.1, is met within the first
    // second.
    part->SetCurrentDirection({0.2f, 1});
    gun->Begin();  // the round's start of shooting, swallowed
    EXPECT_FALSE(gun->shooting());
    FadeAndActivate(part);
    // Started at the opposite ends so that the first sample sets both.
    float lo = 360, hi = -1;
    auto swing = [&] {
        const float z = part->transform().eulerAngles().z;
        // The sine is brought from -1..1 to 0..360 degrees: -1 gives 0, 0 gives 180 and 1 gives
        // 360. It follows the game's clock, not the time since the activation.
        const float want = 360 * (std::sin(Time::time() * 3) + 1) / 2;
        EXPECT_NEAR(std::fmod(z + 720, 360.0f), std::fmod(want + 720, 360.0f), 0.5f);
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            swing();
            return part->currentDirection().y < 0;
        },
        2.0));
    EXPECT_NEAR(part->currentDirection().magnitude(), 1, 1e-4f) << "bounced off the wall";
    // The predicate stays false so that the full 2.5 s run. One swing takes 2 pi / 3 = 2.09 s, so
    // both ends are passed in that time.
    RunUntil(
        [&] {
            swing();
            return false;
        },
        2.5);
    EXPECT_LT(lo, 20);
    EXPECT_GT(hi, 340);
    EXPECT_TRUE(gun->shooting());
}

// The starting angle of 15 shows whether the rotator adds to the object's rotation or replaces it.
TEST_F(InvadersBossTest, ARotatorSpinsAtItsRateOnceActivatedAndReplacesTheObjectsRotation) {
    const struct {
        bool waitToActivate;
        float speed;
        float zAfterHalfASecond;  // before any Activate()
    } cases[] = {{false, 80, -40}, {false, -120, 60}, {true, 80, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        GameObject* o = eng->CreateObject("Spinner");
        o->transform().SetEulerAngles({0, 0, 15});
        auto* spin = o->AddComponent<Rotate>();
        spin->rotateSpeed = c.speed;
        spin->waitToActivate = c.waitToActivate;
        Frames(30);
        // At 80 a second, half a second gives 0 - 40 = -40, not 15 - 40 = -25: the old angle is
        // gone. The waiting one still has its 15.
        EXPECT_NEAR(o->transform().eulerAngles().z, c.zAfterHalfASecond, 1e-3f);
        spin->Activate();
        Frames(30);
        // The waiting rotator starts from 0 at its activation, again without the 15. One that
        // already spins is not restarted by Activate and goes on from -40 to -80.
        EXPECT_NEAR(o->transform().eulerAngles().z,
                    (c.waitToActivate ? 0 : c.zAfterHalfASecond) - c.speed * 0.5f, 1e-3f);
        Destroy(o);
        Frames(1);
    }
}

// ---- The round list --------------------------------------------------------------------------

TEST_F(InvadersBossTest, TheBossRoundsChainTheirPartsFromOneFirstPartAndTheBigOneUsesAllSix) {
    const struct {
        const char* round;
        size_t parts;
        bool allSix;
    } cases[] = {{"InvadersRound3", 2, false}, {"InvadersRound8", 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        GameObject* r = Instantiate(c.round);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetComponent<Round>()->roundType, RoundType::Boss);
        const std::vector<BossPartImpl*> parts = r->GetComponentsInChildren<BossPartImpl>();
        ASSERT_EQ(parts.size(), c.parts);
        BossPartImpl* first = nullptr;
        for (BossPartImpl* p : parts)
            if (p->isFirst) {
                EXPECT_EQ(first, nullptr) << "one first part";
                first = p;
            }
        ASSERT_NE(first, nullptr);
        std::set<BossPartImpl*> seen;
        for (BossPartImpl* p = first; p; p = p->next) {
            // The assertion leaves the test at the first part seen twice. Without it a loop in the
            // chain would keep this walk going for good.
            ASSERT_TRUE(seen.insert(p).second) << "no loop in the chain";
            EXPECT_TRUE(p->GetComponent<EnemyHealth>());
            EXPECT_TRUE(p->CompareTag(Tags::Enemy));
        }
        // A part off the chain would wait for an activation that no other part's death gives it.
        EXPECT_EQ(seen.size(), parts.size()) << "every part is on the chain";
        if (c.allSix) {
            EXPECT_TRUE(r->GetComponentInChildren<BossPartDirectional>());
            EXPECT_TRUE(r->GetComponentInChildren<BossPartDropDown>());
            EXPECT_TRUE(r->GetComponentInChildren<BossPartQuick>());
            EXPECT_TRUE(r->GetComponentInChildren<BossPartSeperateShip>());
            EXPECT_TRUE(r->GetComponentInChildren<BossPartShoot>());
            EXPECT_TRUE(r->GetComponentInChildren<BossPartTop>());
        }
        Destroy(r);
        Frames(1);
    }
}

// ---- The big boss in the game
// ---------------------------------------------------------------------

class InvadersBossRoundTest : public mugloo_test::InvadersFixture {};

// Runs the big boss in the real game scene, with the game's own manager, round and title in place
// of the counters used above.
TEST_F(InvadersBossRoundTest, TheBigBossFightsPartAfterPartInChainOrderAndEndsTheWave) {
    Load(kGameScene);
    auto* gm = eng->FindObjectOfType<GameManager>();
    ASSERT_TRUE(gm);
    // The list is cut down to this one round before the first round starts, so the boss comes at
    // once.
    gm->roundPrefabs = {"InvadersRound8"};
    ASSERT_TRUE(RunUntil([&] { return gm->currentRound() != nullptr; }, 1.0));
    Text* title = eng->FindObjectOfType<RoundText>()->GetComponent<Text>();
    EXPECT_EQ(title->text, "BOSS WAVE");
    // The whole chain is collected before the fight, since the links cannot be followed once the
    // parts holding them are destroyed.
    std::vector<Ref<BossPartImpl>> chain;
    for (BossPartImpl* p : gm->currentRound()->GetComponentsInChildren<BossPartImpl>())
        if (p->isFirst) chain.emplace_back(p);
    ASSERT_EQ(chain.size(), 1u);
    while (chain.back()->next) chain.emplace_back(chain.back()->next.get());
    ASSERT_EQ(chain.size(), 6u);
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(chain[i]->name());
        // The limit also covers the first part, which has to fade in before its wait and its
        // blink.
        ASSERT_TRUE(RunUntil([&] { return chain[i]->hasBeenActivated(); }, 6.0));
        for (size_t j = i + 1; j < chain.size(); ++j) {
            EXPECT_FALSE(chain[j]->activating() || chain[j]->hasBeenActivated());
            // A switched-off collider is what keeps a waiting part from being hit.
            EXPECT_FALSE(chain[j]->GetComponent<Collider2D>()->enabled());
        }
        // The round's start of shooting did not reach a waiting part's guns.
        for (size_t j = i + 1; j < chain.size(); ++j)
            for (EnemyShoot* g : chain[j]->GetComponentsInChildren<EnemyShoot>())
                EXPECT_FALSE(g->shooting()) << chain[j]->name();
        for (EnemyShoot* g : chain[i]->GetComponentsInChildren<EnemyShoot>())
            EXPECT_TRUE(g->shooting());
        // Killed directly, so the order of the chain is tested without depending on the ship's
        // aim.
        chain[i]->GetComponent<EnemyHealth>()->Kill(false);
        Frames(1);
    }
    // After the sixth death the manager has let go of the round and the title has changed, all
    // within one frame.
    EXPECT_EQ(title->text, "WAVE COMPLETE");
    EXPECT_FALSE(gm->currentRound());
}

}  // namespace invaders_boss_test

/*
 * Checks which contact callbacks the physics sends, to whom and in which step. Tests build boxes
 * and circles with the fixture's helpers, attach a ContactLog that writes each callback down, run
 * a number of steps or frames, and then read the log and the final positions. Reactor instead
 * changes the world from inside a callback, to show that the dispatch survives it. Other tests
 * cover what suppresses contacts, such as inactive objects, layers and ignored pairs, and how
 * gravity is reset between scenes.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collision2D.h"

using namespace physics_test;

namespace {
// Records contact calls as "<kind>:<other object>@<step>".
class ContactLog : public Component {
  public:
    std::vector<std::string> calls;
    void OnTriggerEnter2D(Collider2D& o) override { Add("TE", o.name()); }
    void OnTriggerStay2D(Collider2D& o) override { Add("TS", o.name()); }
    void OnTriggerExit2D(Collider2D& o) override { Add("TX", o.name()); }
    void OnCollisionEnter2D(Collision2D& c) override {
        // The collider reference can be empty, so it is tested before its name is read; a "?" in
        // the log marks such a call.
        Add("CE", c.collider ? c.collider->name() : "?");
        // Kept as a copy, because the test looks at it long after the callback has returned.
        lastEnter = c;
    }
    void OnCollisionStay2D(Collision2D& c) override {
        Add("CS", c.collider ? c.collider->name() : "?");
    }
    void OnCollisionExit2D(Collision2D& c) override {
        Add("CX", c.collider ? c.collider->name() : "?");
    }
    // Counts the calls that begin with the kind. Searching backwards from position 0 can only
    // match at the very start, so an object's name cannot be mistaken for a kind.
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& c : calls) n += c.rfind(kind + ":", 0) == 0;
        return n;
    }
    Collision2D lastEnter;

  private:
    // The step number is the fixed time divided by the 0.02 s step. Adding 0.5 before the cut to
    // int rounds it, so a quotient of 2.9999 is logged as step 3 and not 2.
    void Add(const char* kind, const std::string& other) {
        calls.push_back(std::string(kind) + ":" + other + "@" +
                        std::to_string(static_cast<int>(Time::State().fixedTime / 0.02 + 0.5)));
    }
};

// On entering a trigger, destroys the other object (or its own collider) and spawns another.
class Reactor : public Component {
  public:
    // Has no default, so a test must set it before the first contact; the test below does so right
    // after adding the component.
    enum class Mode { DestroyOther, DestroyOtherNow, DisableOther, SpawnAndDestroySelf } mode;
    int entered = 0;
    void OnTriggerEnter2D(Collider2D& other) override {
        ++entered;
        switch (mode) {
            case Mode::DestroyOther:
                Destroy(&other.gameObject());
                break;
            case Mode::DestroyOtherNow:
                // Called from within the callback itself, so the dispatch goes on with an object
                // that has just been removed.
                Engine::Get().DestroyImmediate(&other.gameObject());
                break;
            case Mode::DisableOther:
                other.SetEnabled(false);
                break;
            case Mode::SpawnAndDestroySelf: {
                // The new object is placed before the own one is given up, as its position is read
                // from this transform.
                auto* o = NewObject("Spawned");
                o->transform().SetPosition(transform().position());
                o->AddComponent<CircleCollider2D>()->radius = 0.3f;
                o->AddComponent<Rigidbody2D>();
                Destroy(&gameObject());
                break;
            }
        }
    }
    // Reading the name makes the handler really use the collider it is given, so a stale reference
    // would not go unnoticed.
    void OnTriggerStay2D(Collider2D& other) override { (void)other.name(); }
    void OnTriggerExit2D(Collider2D& other) override { (void)other.name(); }
};
}  // namespace

// Without gravity the ball crosses the zone in a straight line. They overlap while its centre is
// between x = -0.6 and 0.6, about 12 steps, and 60 steps carry it well past, to x = 4.
TEST_F(PhysicsTest, TriggerReportsEnterOnceStayEachStepExitOnce) {
    Physics2D::SetGravity({0, 0});
    auto* zone = Box("Zone", {0, 0}, {1, 1});
    zone->GetComponent<BoxCollider2D>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = Circle("Ball", {-2, 0}, 0.1f, true);
    auto* ballLog = ball->AddComponent<ContactLog>();
    ball->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});  // 0.1 m per step
    Steps(60);
    for (ContactLog* log : {zoneLog, ballLog}) {
        ASSERT_EQ(log->Count("TE"), 1);
        ASSERT_EQ(log->Count("TX"), 1);
        EXPECT_EQ(log->Count("CE"), 0) << "a trigger never collides";
        EXPECT_EQ(log->calls.front().substr(0, 2), "TE");
        EXPECT_EQ(log->calls.back().substr(0, 2), "TX");
        // One stay in every step between enter and exit, nothing else.
        const int enter = std::stoi(log->calls.front().substr(log->calls.front().find('@') + 1));
        // The digits after "@" are the step. With an enter at step 15 and an exit at 27 there must
        // be 11 stays and 13 calls in all.
        const int exit = std::stoi(log->calls.back().substr(log->calls.back().find('@') + 1));
        EXPECT_EQ(log->Count("TS"), exit - enter - 1);
        EXPECT_EQ(static_cast<int>(log->calls.size()), exit - enter + 1);
        EXPECT_GT(exit - enter, 8) << "1.2 m of overlap at 0.1 m per step";
    }
    // Eight characters take in the kind, the name and the "@", but leave out the step number.
    EXPECT_EQ(zoneLog->calls.front().substr(0, 8), "TE:Ball@");
    EXPECT_EQ(ballLog->calls.front().substr(0, 8), "TE:Zone@");
}

// A body left at rest falls asleep, and Box2D skips contacts between a sleeping body and a
// static one: a trigger moved by its transform, or made anew, onto it must still meet it.
TEST_F(PhysicsTest, ATriggerMovedOrMadeOntoASleepingBodyStillEntersIt) {
    enum class How { Moved, Resized, Created };
    Physics2D::SetGravity({0, 0});
    for (How how : {How::Moved, How::Resized, How::Created}) {
        SCOPED_TRACE(static_cast<int>(how));
        const float x = 10.0f * static_cast<float>(how);  // each case far from the others
        auto* rest = Box("Rest", {x, 0}, {1, 1}, true);
        auto* log = rest->AddComponent<ContactLog>();
        Steps(60);
        // The case means nothing unless the body is asleep, so the test stops here if it is not.
        ASSERT_TRUE(rest->GetComponent<Rigidbody2D>()->IsSleeping());
        GameObject* item = nullptr;
        if (how != How::Created) {
            item = Box("Item", {x, 3}, {0.5f, 0.5f});
            item->GetComponent<BoxCollider2D>()->isTrigger = true;
            // Lets the physics take up the item at its first place, clear of the body, so that
            // what follows is a change to an existing collider.
            Steps(2);
        }
        switch (how) {
            case How::Moved:
                item->transform().SetPosition({x, 0.2f});
                break;
            case How::Resized:
                // The box grows about its centre at y = 3, so a height of 6.5 reaches down to
                // -0.25, past the body's top at 0.5.
                item->GetComponent<BoxCollider2D>()->size = {0.5f, 6.5f};
                break;
            case How::Created:
                item = Box("Item", {x, 0.2f}, {0.5f, 0.5f});
                item->GetComponent<BoxCollider2D>()->isTrigger = true;
                break;
        }
        Steps(2);
        EXPECT_EQ(log->Count("TE"), 1);
    }
}

TEST_F(PhysicsTest, CollisionReportsTheOtherColliderNormalAndImpactVelocity) {
    Box("Ground", {0, -0.5f}, {10, 1});
    auto* ground = GameObject::Find("Ground");
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* ball = Circle("Ball", {0, 2}, 0.5f, true);
    auto* log = ball->AddComponent<ContactLog>();
    eng.RunFrames(120);
    ASSERT_EQ(log->Count("CE"), 1);
    EXPECT_EQ(groundLog->Count("CE"), 1);
    EXPECT_GT(log->Count("CS"), 10) << "resting on the ground";
    const Collision2D& c = log->lastEnter;
    // In a callback, collider is the one that was hit and otherCollider is the receiver's own.
    EXPECT_EQ(c.collider.get(), ground->GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider.get(), ball->GetComponent<Collider2D>());
    EXPECT_EQ(c.gameObject.get(), ground);
    EXPECT_EQ(c.rigidbody.get(), nullptr) << "the ground is static";
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    // The ball's centre falls 1.5 m before it lands, which at 9.81 gives about 5.4 m/s. The value
    // is the other side's velocity relative to the receiver, hence positive here.
    EXPECT_GT(c.relativeVelocity.y, 4.0f) << "the ground rises towards the falling ball";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, HandlersMayDestroyDisableOrCreateObjects) {
    using Mode = Reactor::Mode;
    for (Mode mode : {Mode::DestroyOther, Mode::DestroyOtherNow, Mode::DisableOther,
                      Mode::SpawnAndDestroySelf}) {
        // Each mode gets its own engine and physics, so a Zone or Spawned left by one case cannot
        // be found by name in the next.
        Engine local;
        auto* ph = local.AddSubsystem(std::make_unique<PhysicsSystem>());
        (void)ph;
        auto* zone = Box("Zone", {0, 0}, {4, 2});
        zone->GetComponent<BoxCollider2D>()->isTrigger = true;
        // A Ref turns false once its object is destroyed, which lets the test ask about the
        // reactor after it has removed itself.
        Ref<Reactor> reactor = zone->AddComponent<Reactor>();
        reactor->mode = mode;
        ASSERT_TRUE(reactor);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        std::vector<Ref<GameObject>> balls;
        for (int i = 0; i < 5; ++i) {
            // The balls are 0.5 apart and 0.4 wide, so they do not touch one another, and each
            // starts 0.3 higher than the last, so they reach the zone one after another.
            auto* b =
                Circle("Ball" + std::to_string(i), {0.5f * i - 1.0f, 3.0f + i * 0.3f}, 0.2f, true);
            b->AddComponent<ContactLog>();
            balls.emplace_back(b);
        }
        local.RunFrames(120);
        const int label = static_cast<int>(mode);
        if (mode == Mode::SpawnAndDestroySelf) {
            EXPECT_FALSE(reactor);
            EXPECT_EQ(GameObject::Find("Zone"), nullptr) << label;
            EXPECT_NE(GameObject::Find("Spawned"), nullptr) << label;
            // The zone took its reactor and log with it, so the checks below have nothing to read
            // in this mode.
            continue;
        }
        EXPECT_EQ(reactor->entered, 5) << label;
        int alive = 0;
        for (auto& b : balls) alive += b ? 1 : 0;
        if (mode == Mode::DisableOther) {
            EXPECT_EQ(alive, 5);
            EXPECT_EQ(zoneLog->Count("TX"), 5) << "a disabled collider leaves with an exit";
        } else {
            EXPECT_EQ(alive, 0) << label;
            EXPECT_EQ(zoneLog->Count("TX"), 0) << "a destroyed collider is never reported again";
        }
    }
}

TEST_F(PhysicsTest, ColliderOnAnInactiveObjectTouchesNothingUntilActivated) {
    auto* ground = Box("Ground", {0, -0.5f}, {10, 1});
    ground->SetActive(false);
    auto* ball = Circle("Ball", {0, 1}, 0.25f, true);
    auto* log = ball->AddComponent<ContactLog>();
    Steps(30);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_LT(ball->transform().position().y, 0.0f) << "fell through where the ground would be";
    // The ball is now level with the inactive ground, so it is lifted clear first; otherwise the
    // ground would come to life around it.
    ball->transform().SetPosition({0, 2});
    ground->SetActive(true);
    Steps(100);
    EXPECT_EQ(log->Count("CE"), 1);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, LayerMatrixStopsContactsAndFollowsLayerChanges) {
    Box("Ground", {0, -0.5f}, {20, 1});
    Physics2D::IgnoreLayerCollision(8, 0, true);
    // Asked with the layers the other way round: the setting holds for the pair, whatever the
    // order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 9));
    auto* ghost = Box("Ghost", {-3, 1}, {1, 1}, true, 8);
    auto* solid = Box("Solid", {3, 1}, {1, 1}, true, 9);
    Steps(60);
    // Free fall over 60 steps, 1.2 s, is about 7 m, so a body that nothing holds is far below -2.
    EXPECT_LT(ghost->transform().position().y, -2.0f) << "layer 8 passes through layer 0";
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
    // The box already rests on the ground, so the change must also end a contact that exists, not
    // just prevent new ones.
    solid->layer = 8;  // as a ball changes its layer in play
    Steps(60);
    EXPECT_LT(solid->transform().position().y, -2.0f);
    // A layer outside the range is reported in the log.
    Physics2D::IgnoreLayerCollision(40, 0, true);
    EXPECT_TRUE(Debug::Contains("not both in 0..31"));
}

TEST_F(PhysicsTest, IgnoredColliderPairPassesThroughWhileOthersStillCollide) {
    auto* floor = Box("Floor", {0, -0.5f}, {20, 1});
    auto* ghost = Box("Ghost", {-3, 1}, {1, 1}, true);
    auto* solid = Box("Solid", {3, 1}, {1, 1}, true);
    auto* floorCol = floor->GetComponent<Collider2D>();
    Physics2D::IgnoreCollision(ghost->GetComponent<Collider2D>(), floorCol);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(floorCol, ghost->GetComponent<Collider2D>()));
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(floorCol, solid->GetComponent<Collider2D>()));
    Steps(60);
    EXPECT_LT(ghost->transform().position().y, -2.0f) << "the ignored pair touched";
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
    // A collider that is disabled forgets its pairs: back on, it lands again.
    ghost->transform().SetPosition({-3, 1});
    floorCol->SetEnabled(false);
    floorCol->SetEnabled(true);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(floorCol, ghost->GetComponent<Collider2D>()));
    // Clears the speed of nearly 12 m/s gained in the fall, so the box drops from rest as it did
    // the first time.
    ghost->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    Steps(60);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, TriggersOnKinematicBodiesSeeKinematicAndStaticColliders) {
    // Box2D itself makes no contacts between two non-dynamic bodies.
    auto kinematic = [&](GameObject* o) {
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = RigidbodyType2D::Kinematic;
        return rb;
    };
    auto* shot = Circle("Shot", {-3, 0}, 0.1f);
    shot->GetComponent<Collider2D>()->isTrigger = true;
    // At 10 m/s the shot covers 0.2 m per step and ends near x = 9, having passed through both the
    // enemy and the zone.
    kinematic(shot)->SetVelocity({10, 0});
    auto* shotLog = shot->AddComponent<ContactLog>();
    auto* enemy = Box("Enemy", {0, 0});
    kinematic(enemy);
    auto* enemyLog = enemy->AddComponent<ContactLog>();
    auto* zone = Box("Zone", {3, 0});  // static trigger
    zone->GetComponent<Collider2D>()->isTrigger = true;
    // Overlaps the enemy from the start but begins at y = 0.2, above the shot's path, which
    // reaches only to 0.1. The shot therefore still meets two colliders.
    auto* other = Box("Solid", {0, 0.3f}, {0.2f, 0.2f});
    kinematic(other);  // solid kinematic against solid kinematic: nothing to report
    Steps(60);
    EXPECT_EQ(enemyLog->Count("TE"), 1);
    EXPECT_EQ(enemyLog->Count("TX"), 1);
    EXPECT_GT(enemyLog->Count("TS"), 2);
    EXPECT_EQ(shotLog->Count("TE"), 2) << "the enemy and the zone";
    EXPECT_EQ(shotLog->Count("TX"), 2);
    for (auto& call : enemyLog->calls) EXPECT_EQ(call.find("Solid"), std::string::npos);

    // A kinematic trigger switched off inside another leaves with an exit.
    shot->transform().SetPosition({0, 0});
    // Stopped, so that it stays inside the enemy and the exit below can only come from the
    // disabling.
    shot->GetComponent<Rigidbody2D>()->SetVelocity({});
    Steps(2);
    EXPECT_EQ(enemyLog->Count("TE"), 2);
    shot->GetComponent<Collider2D>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(enemyLog->Count("TX"), 2);
}

TEST_F(PhysicsTest, GravityGoesBackToTheDefaultForTheNextScene) {
    eng.RegisterScene("Moon", [] { Physics2D::SetGravity({0, -1.6f}); });
    // Sets no gravity of its own, so a value left over from the scene before would show up here.
    eng.RegisterScene("Earth", [] {});
    eng.LoadScene("Moon");
    Steps(1);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -1.6f));
    eng.LoadScene("Earth");
    Steps(1);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
}

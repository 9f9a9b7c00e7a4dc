/*
 * Checks how a rigid body answers to gravity, forces, direct moves and changes of its settings,
 * and how its pose stays in step with the object's transform. A typical test builds a body,
 * changes it or its transform, runs fixed steps of 0.02 s and compares the result with a value
 * worked out by hand. Many tests turn gravity off first so that only the effect under test moves
 * the body. The later ones cover colliders on child objects, refused input and an engine that has
 * no physics system.
 */
#include <cmath>

#include "PhysicsFixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, GravityScaleTwoFallsTwiceAsFar) {
    auto* a = NewObject("A");
    auto* b = NewObject("B");
    b->transform().SetPosition({5, 0});
    a->AddComponent<Rigidbody2D>()->gravityScale = 1;
    b->AddComponent<Rigidbody2D>()->gravityScale = 2;
    eng.RunFrames(30);  // 0.5 s
    // Neither body has a collider, so falling does not depend on having a shape.
    const float da = -a->transform().position().y, db = -b->transform().position().y;
    // Stepping is not exact: with velocity updated before position, 25 steps of 0.02 s would fall
    // about 1.28 m instead of 1.23 m. The tolerance covers this.
    EXPECT_NEAR(da, 0.5f * 9.81f * 0.25f, 0.1f) << "free fall for half a second";
    // Both bodies take the same steps, so the stepping error cancels out and the tolerance can be
    // much tighter.
    EXPECT_NEAR(db / da, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b->transform().position().x, 5.0f);
}

TEST_F(PhysicsTest, SceneGravityReplacesTheDefault) {
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    Physics2D::SetGravity({2, 0});
    auto* rb = NewObject("A")->AddComponent<Rigidbody2D>();
    Steps(10);
    // Gravity of 2 over 10 steps of 0.02 s gives 0.4 m/s.
    EXPECT_NEAR(rb->velocity().x, 0.4f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, MassSetOnTheBodyDecidesTheResponseToAnImpulse) {
    struct Case {
        float mass;
        Vec2 size;
        // Speed after an impulse of 1, that is 1 / mass. In the last case the area is 0.6, so a
        // mass taken from the size at density one would give about 1.67 instead of 2.
        float expected;
    } cases[] = {{1, {1, 1}, 1.0f}, {4, {2, 2}, 0.25f}, {0.5f, {3, 0.2f}, 2.0f}};
    Physics2D::SetGravity({0, 0});
    for (const Case& c : cases) {
        auto* o = Box("B", {0, 0}, c.size, true);
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->mass = c.mass;
        Steps(1);
        // An impulse changes the velocity at once, so the result is read without another step.
        rb->AddForce({1, 0}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "mass " << c.mass;
        // Removed right away, because the next box is built in the same place and would overlap
        // it.
        eng.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ForceActsForOneStepOnly) {
    Physics2D::SetGravity({0, 0});
    auto* rb = Box("B", {0, 0}, {1, 1}, true)->GetComponent<Rigidbody2D>();
    rb->AddForce({10, 0});
    Steps(1);
    // The mass is 1 by default, so the speed is force times step time, 0.2 m/s. It must not grow
    // in the five further steps.
    EXPECT_NEAR(rb->velocity().x, 10 * 0.02f, 1e-5f);
    Steps(5);
    EXPECT_NEAR(rb->velocity().x, 10 * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, TransformSetByGameCodeTeleportsTheBody) {
    auto* o = Box("B", {0, 0}, {1, 1}, true);
    // Lets the body pick up speed, so that the teleport happens to one already in motion.
    Steps(10);
    o->transform().SetPosition({3, 7});
    o->transform().SetEulerAngles({0, 0, 90});
    Steps(1);
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->position().x, 3, 1e-5f);
    EXPECT_LT(rb->position().y, 7.0f) << "it keeps falling from the new place";
    // Even if the speed from the ten steps is kept, about 2.16 m/s after one more, a single step
    // covers only some 0.04 m.
    EXPECT_GT(rb->position().y, 6.9f);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
    EXPECT_NEAR(o->transform().eulerAngles().z, 90, 1e-3f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    Physics2D::SetGravity({0, 0});
    auto* o = Box("B", {1, 2}, {1, 1}, true);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->constraints =
        RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation;
    // Force and torque last one step, so they are applied again before every step. Ten pushes of
    // 20 on a mass of 1 carry the body about 0.44 m along y, the one axis left free.
    for (int i = 0; i < 10; ++i) {
        rb->AddForce({50, 20});
        rb->AddTorque(30);
        Steps(1);
    }
    EXPECT_FLOAT_EQ(o->transform().position().x, 1.0f);
    EXPECT_GT(o->transform().position().y, 2.1f);
    EXPECT_FLOAT_EQ(o->transform().eulerAngles().z, 0.0f);
    rb->constraints = RigidbodyConstraints2D::None;  // cleared, as when a figure falls over
    // The same torque that had no effect while rotation was frozen now turns the body, which shows
    // that the cleared flags reach the simulation.
    rb->AddTorque(30);
    Steps(5);
    EXPECT_GT(std::fabs(o->transform().eulerAngles().z), 1.0f);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesInOneStepAndPushesBodies) {
    Physics2D::SetGravity({0, 0});
    auto* mover = Box("Mover", {0, 0}, {1, 1}, true);
    auto* rb = mover->GetComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    EXPECT_TRUE(rb->isKinematic());
    auto* ball = Circle("Ball", {1.2f, 0}, 0.25f, true);
    for (int i = 1; i <= 20; ++i) {
        // The target is an absolute position, 0.05 m further each time, and must be reached by the
        // end of the step.
        rb->MovePosition({0.05f * i, 0});
        Steps(1);
        EXPECT_NEAR(mover->transform().position().x, 0.05f * i, 1e-5f);
    }
    // The mover ends at x = 1 with its right face at 1.5, so a ball that was not pushed from 1.2
    // would be inside it.
    EXPECT_GT(ball->transform().position().x, 1.5f) << "the moving body pushed the ball";
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6f) << "a move leaves no velocity behind";
}

// A move replaces only the motion it makes: a body turned by MoveRotation keeps falling and
// still takes a push; one moved by MovePosition keeps its spin.
TEST_F(PhysicsTest, AMoveKeepsTheMotionItDoesNotMake) {
    auto* o = Box("Turned", {0, 0}, {1, 1}, true);
    auto* rb = o->GetComponent<Rigidbody2D>();
    // Drag would take a little off the speeds compared below.
    rb->linearDrag = 0;
    Steps(1);
    rb->MoveRotation(30);
    rb->AddForce({50, 0});
    Steps(1);
    EXPECT_NEAR(o->transform().eulerAngles().z, 30, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 50 * 0.02f, 1e-4f) << "the push acted";
    // Two steps make 0.04 s of falling. If the turn had replaced the whole motion, the second step
    // would be missing.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.04f, 1e-3f) << "it fell for both steps";
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-3f) << "the turn left no spin";

    Physics2D::SetGravity({0, 0});
    auto* m = Box("Moved", {5, 0}, {1, 1}, true);
    auto* mrb = m->GetComponent<Rigidbody2D>();
    mrb->angularDrag = 0;
    mrb->SetAngularVelocity(90);
    Steps(1);
    // The 1 m jump needs a very high speed for one step, which must be gone afterwards while the
    // spin set before it stays.
    mrb->MovePosition({6, 0});
    Steps(1);
    EXPECT_NEAR(m->transform().position().x, 6, 1e-5f);
    EXPECT_NEAR(mrb->velocity().x, 0, 1e-5f) << "the move left no velocity";
    EXPECT_NEAR(mrb->angularVelocity(), 90, 0.5f) << "the spin went on";
}

TEST_F(PhysicsTest, AngularVelocityIsInDegrees) {
    Physics2D::SetGravity({0, 0});
    auto* o = Box("B", {0, 0}, {1, 1}, true);
    auto* rb = o->GetComponent<Rigidbody2D>();
    // With no drag the spin stays constant, and 50 steps of 0.02 s at 90 degrees a second make a
    // quarter turn. Box2D itself works in radians, so a missing conversion would show here.
    rb->angularDrag = 0;
    rb->SetAngularVelocity(90);
    Steps(50);  // one second
    EXPECT_NEAR(o->transform().eulerAngles().z, 90, 0.5f);
}

TEST_F(PhysicsTest, BodyOnAChildMovesWithItsParentWhenGameCodeMovesTheParent) {
    Physics2D::SetGravity({0, 0});
    auto* root = NewObject("Root");
    auto* child = Box("Child", {1, 0}, {1, 1}, true);
    // The parent is at the origin, so the child's local and world positions are the same at this
    // point.
    child->transform().SetParent(&root->transform());
    Steps(2);
    root->transform().SetPosition({0, 5});
    Steps(1);
    // Only the parent's transform was written, yet the body has to follow to the child's new world
    // position, and x must not change.
    EXPECT_NEAR(child->GetComponent<Rigidbody2D>()->position().y, 5, 1e-5f);
    EXPECT_NEAR(child->transform().position().x, 1, 1e-5f);
}

TEST(PhysicsWithoutSystem, ComponentsLogAndQueriesFindNothing) {
    // Built without the fixture, which would add a PhysicsSystem.
    Engine eng;
    Debug::Clear();
    auto* o = NewObject("Lonely");
    o->AddComponent<BoxCollider2D>();
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->AddForce({1, 1});
    rb->SetVelocity({1, 0});
    eng.RunFrames(5);
    EXPECT_TRUE(Debug::Contains("no PhysicsSystem"));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
    EXPECT_FALSE(Physics2D::AnyColliderAt({0, 0}));
    // The velocity set above and gravity have no effect, since nothing steps the body.
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedWithALogLine) {
    auto* o = Box("B", {0, 0}, {1, 1}, true);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->AddForce({NAN, 0});
    rb->SetVelocity({INFINITY, 0});
    rb->mass = -3;
    o->transform().SetPosition({NAN, 1});
    // Every bad value is given before the first step, so none of them may reach the simulation:
    // the body has to stay finite through these steps.
    Steps(3);
    EXPECT_TRUE(Debug::Contains("not finite"));
    EXPECT_TRUE(Debug::Contains("mass must be positive"));
    EXPECT_TRUE(std::isfinite(rb->position().x));
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheBodyOfTheirParent) {
    Box("Ground", {0, -0.5f}, {20, 1});
    auto* root = NewObject("Cart");
    root->transform().SetPosition({0, 3});
    root->AddComponent<Rigidbody2D>();
    auto* wheel = NewObject("Wheel", &root->transform());
    // The wheel starts at y = 2. It holds the only shape of the cart, so the body above it rests
    // on the ground through its child.
    wheel->transform().SetLocalPosition({0, -1});
    auto* c = wheel->AddComponent<CircleCollider2D>();
    c->radius = 0.25f;
    // Three seconds, while the 1.75 m drop takes about 0.6 s, which leaves time to settle.
    Steps(150);
    EXPECT_EQ(c->attachedRigidbody(), root->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(wheel->transform().position().y, 0.25f, 0.02f) << "the wheel rests on the ground";
    // The wheel's centre rests one radius above the ground and the root stays 1 m above that.
    EXPECT_NEAR(root->transform().position().y, 1.25f, 0.02f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.25f}), c);
    // The body going away leaves a static collider where the wheel is.
    Destroy(root->GetComponent<Rigidbody2D>());
    // Destroy is given a step before its effect is checked. The collider must then have let go of
    // the removed body and still be found by queries.
    Steps(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.25f}), c);
}

TEST_F(PhysicsTest, UnsimulatedBodyNeitherMovesNorIsFound) {
    auto* o = Box("Ghost", {0, 0}, {1, 1}, true);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->simulated = false;
    Steps(20);
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
    // The collider of an unsimulated body disappears from queries too.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    rb->simulated = true;
    Steps(20);
    // Twenty steps from rest fall about 0.8 m, so the body really starts to move again once
    // switched back on.
    EXPECT_LT(o->transform().position().y, -0.5f);
}

TEST_F(PhysicsTest, SmallShapesFarFromTheirBodyStillGetAMass) {
    // Box2D's own mass computation asserts here (rounding leaves no rotational inertia).
    auto* root = NewObject("Arm");
    auto* rb = root->AddComponent<Rigidbody2D>();
    // Both boxes belong to the root's body, with their common centre 300.5 m from its origin. Per
    // unit of mass the inertia about the origin is about 90,300, of which only some 0.25 is about
    // that centre, little more than float rounding at this size.
    for (float x : {300.0f, 301.0f}) {
        auto* tip = NewObject("Tip", &root->transform());
        tip->transform().SetLocalPosition({x, 0});
        tip->AddComponent<BoxCollider2D>()->size = {0.02f, 0.02f};
    }
    Steps(5);
    // A torque is divided by the rotational inertia, so a bad value there would show up as a
    // rotation that is not finite.
    rb->AddTorque(1);
    Steps(1);
    EXPECT_TRUE(std::isfinite(rb->rotation()));
    EXPECT_LT(root->transform().position().y, 0.0f);
}

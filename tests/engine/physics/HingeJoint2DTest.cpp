#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {
struct Part {
    const char* name;
    const char* parent;  // hinged to; null for the pelvis
    Vec2 pos, size;      // centre and size, metres
    Vec2 anchor;         // hinge point in world space at build time
};

// A keeper-like figure of 11 hinged bodies standing at x = 0 on a ground at y = 0.
const Part kFigure[] = {
    {"pelvis", nullptr, {0, 1.1f}, {0.5f, 0.3f}, {}},
    {"leftLeg", "pelvis", {-0.15f, 0.7f}, {0.18f, 0.45f}, {-0.15f, 0.95f}},
    {"rightLeg", "pelvis", {0.15f, 0.7f}, {0.18f, 0.45f}, {0.15f, 0.95f}},
    {"leftFoot", "leftLeg", {-0.15f, 0.25f}, {0.18f, 0.4f}, {-0.15f, 0.47f}},
    {"rightFoot", "rightLeg", {0.15f, 0.25f}, {0.18f, 0.4f}, {0.15f, 0.47f}},
    {"Body", "pelvis", {0, 1.55f}, {0.5f, 0.55f}, {0, 1.27f}},
    {"Head", "Body", {0, 2.05f}, {0.35f, 0.35f}, {0, 1.85f}},
    {"leftArm", "Body", {-0.45f, 1.65f}, {0.35f, 0.14f}, {-0.27f, 1.65f}},
    {"leftHand", "leftArm", {-0.85f, 1.65f}, {0.35f, 0.14f}, {-0.65f, 1.65f}},
    {"rightArm", "Body", {0.45f, 1.65f}, {0.35f, 0.14f}, {0.27f, 1.65f}},
    {"rightHand", "rightArm", {0.85f, 1.65f}, {0.35f, 0.14f}, {0.65f, 1.65f}},
};

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

TEST_F(PhysicsTest, ElevenBodyFigureThrownByAForceSettlesWithoutNaN) {
    Box("Ground", {0, -0.5f}, {400, 1});
    auto* keeper = NewObject("Keeper");
    std::vector<Rigidbody2D*> bodies;
    std::vector<HingeJoint2D*> joints;
    for (const Part& p : kFigure) {
        auto* o = NewObject(p.name, &keeper->transform());
        o->transform().SetPosition(p.pos);
        o->AddComponent<BoxCollider2D>()->size = p.size;
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->mass = p.size.x * p.size.y * 10;
        bodies.push_back(rb);
        if (p.parent) {
            auto* j = o->AddComponent<HingeJoint2D>();
            j->connectedBody =
                keeper->transform().Find(p.parent)->gameObject().GetComponent<Rigidbody2D>();
            j->anchor = Vec2(o->transform().InverseTransformPoint(p.anchor));
            j->useLimits = true;
            j->limits = {-60, 60};
            joints.push_back(j);
        }
    }
    bodies[0]->constraints = RigidbodyConstraints2D::FreezeRotation;
    Steps(20);
    for (auto* j : joints) EXPECT_TRUE(j->connected());

    // The throw: the pelvis lets go and a swipe pushes every part for one step.
    bodies[0]->constraints = RigidbodyConstraints2D::None;
    for (auto* rb : bodies) rb->AddForce(Vec2(1200, 600) * 0.3f);  // a quick swipe
    Steps(5);
    EXPECT_GT(bodies[0]->velocity().x, 1.0f) << "the throw moved the figure";

    Steps(500);  // ten seconds
    for (auto* rb : bodies) {
        const Vec3 p = rb->transform().position();
        ASSERT_TRUE(Finite(p)) << rb->name();
        ASSERT_TRUE(std::isfinite(rb->rotation())) << rb->name();
        EXPECT_GT(p.y, -0.05f) << rb->name() << " is above the ground";
        EXPECT_LT(rb->velocity().magnitude(), 0.05f) << rb->name() << " has come to rest";
    }
    EXPECT_GT(bodies[0]->transform().position().x, 0.5f);
    for (auto* j : joints) {
        // The hinge holds: its anchor on both bodies is still the same point.
        const Vec3 a = j->transform().TransformPoint(Vec3(j->anchor));
        const Vec3 b = j->connectedBody->transform().TransformPoint(Vec3(j->connectedAnchor));
        EXPECT_LT((Vec2(a) - Vec2(b)).magnitude(), 0.02f) << j->name();
        EXPECT_GE(j->jointAngle(), -62.0f) << j->name();
        EXPECT_LE(j->jointAngle(), 62.0f) << j->name();
    }
}

TEST_F(PhysicsTest, HingeToTheWorldSwingsWithinItsLimitsAndMotorTurnsIt) {
    auto* arm = Box("Arm", {1, 0}, {2, 0.2f}, true);
    auto* j = arm->AddComponent<HingeJoint2D>();
    j->anchor = {-1, 0};  // the left end, pinned where it is
    j->useLimits = true;
    j->limits = {-30, 10};
    Steps(100);
    EXPECT_NEAR(arm->transform().eulerAngles().z, -30, 1.0f) << "hangs on its lower limit";
    EXPECT_NEAR(Vec2(arm->transform().TransformPoint(Vec3(j->anchor))).magnitude(), 0, 0.01f);

    j->useLimits = false;
    j->useMotor = true;
    j->motor = {90, 1000};
    Steps(50);
    EXPECT_NEAR(j->jointSpeed(), 90, 1.0f);

    // The connected body going away ends that joint without a dangling handle; with no body
    // to connect to, the hinge pins to the world again.
    auto* other = Box("Other", {5, 0}, {1, 1}, true);
    j->connectedBody = other->GetComponent<Rigidbody2D>();
    Steps(1);
    EXPECT_TRUE(j->connected());
    eng.DestroyImmediate(other);
    EXPECT_FALSE(j->connected());
    const Vec3 pin = arm->transform().TransformPoint(Vec3(j->anchor));
    Steps(20);
    EXPECT_TRUE(j->connected());
    EXPECT_NEAR((Vec2(arm->transform().TransformPoint(Vec3(j->anchor))) - Vec2(pin)).magnitude(), 0,
                0.01f);
}

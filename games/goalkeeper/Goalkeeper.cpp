/*
 * Takes the figure from lying to standing and back to its place. Start records where the pelvis
 * stood and how each body was placed around it; StandAfter freezes the bodies, rebuilds that pose
 * and frees them again. If it then sets moveBackInPosition, FixedUpdate steps the figure home and
 * gives back the gravity StandAfter took away. Balance::standing is shared with the parts' Balance
 * components: falling clears it and standing up sets it.
 */
#include "games/goalkeeper/Goalkeeper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/goalkeeper/Balance.h"

namespace goalkeeper {

using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::Vec2;
using engine::Vec3;

Goalkeeper::Goalkeeper() {
    ExposeOperation("GoalkeeperStand", &Goalkeeper::GoalkeeperStand);
}

// The order is fixed: m_restOffset and m_restRotation are filled and read by position in this
// array. Absent bodies stay in it as null so that the others keep their index.
std::array<Rigidbody2D*, 11> Goalkeeper::Bodies() const {
    return {pelvisRigidBody.get(), leftLeg.get(),  rightLeg.get(), leftFoot.get(),
            rightFoot.get(),       Body.get(),     Head.get(),     leftArm.get(),
            leftHand.get(),        rightArm.get(), rightHand.get()};
}

void Goalkeeper::Awake() {
    // The flag is class-wide: a scene left while the keeper lay on the ground must not start
    // the next one limp.
    Balance::standing = true;
}

void Goalkeeper::Start() {
    const Vec3 p =
        pelvisRigidBody ? pelvisRigidBody->transform().position() : transform().position();
    initialPos = {p.x, p.y, 0};
    engine::Debug::Log("y new pos is " + std::to_string(initialPos.y));
    if (leftArm) originalLeftArmRotation = leftArm->transform().eulerAngles().z;
    if (rightArm) originalRightArmRotation = rightArm->transform().eulerAngles().z;
    // Brings the angles into the range around zero: an arm read as 337.92 degrees becomes -22.08.
    if (originalLeftArmRotation > 180) originalLeftArmRotation -= 360;
    if (originalRightArmRotation > 180) originalRightArmRotation -= 360;
    const auto bodies = Bodies();
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]) continue;
        const Vec3 q = bodies[i]->transform().position();
        m_restOffset[i] = {q.x - initialPos.x, q.y - initialPos.y};
        m_restRotation[i] = bodies[i]->transform().eulerAngles().z;
    }
}

void Goalkeeper::GoalkeeperStand() {
    StartCoroutine(StandAfter(kStandDelay));
}

void Goalkeeper::GoalkeeperFall() {
    Balance::standing = false;
    // Freeing the pelvis is enough, since StandAfter leaves it as the one body with its rotation
    // frozen.
    if (pelvisRigidBody) pelvisRigidBody->constraints = RigidbodyConstraints2D::None;
}

engine::Routine Goalkeeper::StandAfter(float seconds) {
    if (seconds > 0) co_await engine::WaitForSeconds(seconds);
    Balance::standing = true;
    for (Rigidbody2D* rb : Bodies()) {
        if (!rb) continue;
        // The freeze is added to whatever constraints a body has. Clearing the speeds keeps the
        // fall from carrying on into the rebuilt pose.
        rb->constraints = rb->constraints | RigidbodyConstraints2D::FreezeRotation;
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    co_await engine::WaitForSeconds(0.1);

    // Upright again: legs, body and head straight, the arms at rest. The parts are also put
    // back in their places around the pelvis (never lower than its standing height, and
    // within standRange of its place, so the whole figure stays in view), so a figure that
    // landed in a heap gets up whole instead of being pulled apart by its joints.
    const auto bodies = Bodies();
    Vec2 pelvis{initialPos.x, initialPos.y};
    if (pelvisRigidBody) {
        // A position that is not finite is ignored and the figure stands up at its starting place.
        // Otherwise, with a start at x 0 and a range of 1.7, a pelvis lying at 2.5 gets up at 1.7.
        const Vec3 p = pelvisRigidBody->transform().position();
        if (std::isfinite(p.x) && std::isfinite(p.y))
            pelvis = {std::clamp(p.x, initialPos.x - standRange.x, initialPos.x + standRange.x),
                      std::clamp(p.y, initialPos.y, initialPos.y + standRange.y)};
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody2D* rb = bodies[i];
        if (!rb) continue;
        // Zero serves the pelvis, legs, feet, body and head; the arms and hands take the angles
        // recorded at start.
        float rotation = 0;
        if (rb == leftArm.get())
            rotation = originalLeftArmRotation;
        else if (rb == rightArm.get())
            rotation = originalRightArmRotation;
        else if (rb == leftHand.get() || rb == rightHand.get())
            rotation = m_restRotation[i];
        rb->transform().SetPosition(
            {pelvis.x + m_restOffset[i].x, pelvis.y + m_restOffset[i].y, 0});
        rb->transform().SetEulerAngles({0, 0, rotation});
        // Physics ran during the short wait, so the speeds are cleared a second time.
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    co_await engine::WaitForSeconds(0.5);

    // The limbs may swing again, but the pelvis stays frozen to hold the figure upright until the
    // next fall.
    for (Rigidbody2D* rb : Bodies())
        if (rb && rb != pelvisRigidBody.get())
            rb->constraints = static_cast<RigidbodyConstraints2D>(
                static_cast<int>(rb->constraints) &
                ~static_cast<int>(RigidbodyConstraints2D::FreezeRotation));
    if (pelvisRigidBody && pelvisRigidBody->transform().position().x != 0.0f) {
        moveBackInPosition = true;
        // Without gravity the walk can lead straight to the starting place, even from above it.
        for (Rigidbody2D* rb : Bodies())
            if (rb) rb->gravityScale = 0;
    }
}

void Goalkeeper::FixedUpdate() {
    if (!moveBackInPosition || !pelvisRigidBody) return;
    const Vec3 p = pelvisRigidBody->transform().position();
    const Vec2 toStart{initialPos.x - p.x, initialPos.y - p.y};
    const float d = std::sqrt(toStart.x * toStart.x + toStart.y * toStart.y);
    distanceFromOriginal = d;
    dir = d > 0.00001f ? Vec3{toStart.x / d, toStart.y / d, 0} : Vec3{};
    // The figure slows as it nears home: 2.5 beyond one unit, 1.5 beyond half a unit, 0.5 for the
    // rest.
    velocity = d > 1 ? 2.5f : d > 0.5f ? 1.5f : 0.5f;
    // A distance that is not finite also ends the walk; it would never count as arrived, and
    // gravity would stay off.
    if (!std::isfinite(d) || d <= kArriveDistance) {
        moveBackInPosition = false;
        for (Rigidbody2D* rb : Bodies())
            if (rb) rb->gravityScale = kStandingGravity;
        return;
    }
    // The whole figure steps together, so the joints are not stretched.
    const float step = velocity * engine::Time::fixedDeltaTime();
    for (Rigidbody2D* rb : Bodies()) {
        if (!rb) continue;
        const Vec2 q = rb->position();
        rb->MovePosition({q.x + dir.x * step, q.y + dir.y * step});
    }
}

}  // namespace goalkeeper

/*
 * Puts a component in front of a Box2D body: velocity calls go to the body while one exists and
 * otherwise to pending values, while pose reads fall back to the transform. Enabling registers
 * with the physics system; disabling saves the motion and unregisters. Public fields reach the
 * body only through ApplySettings, which compares some of them with the last applied values and
 * marks the mass dirty, so that ApplyMass can work out mass, centre and inertia from the fixtures.
 * Angles are degrees in the interface and radians in m_rt and the body.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// m_rt is left out, so it takes its defaults: two components never share one b2Body, and the
// applied values of -1 make the copy's first ApplySettings push its settings.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      bodyType(o.bodyType),
      mass(o.mass),
      linearDrag(o.linearDrag),
      angularDrag(o.angularDrag),
      gravityScale(o.gravityScale),
      constraints(o.constraints),
      simulated(o.simulated) {}

Rigidbody2D::~Rigidbody2D() {
    if (m_rt.system) m_rt.system->RemoveBody(this);
}

// The lookup is repeated on each call, but loggedMissing limits the message to one per component.
PhysicsSystem* Rigidbody2D::FindSystem() {
    PhysicsSystem* s = gameObject().engine().GetSubsystem<PhysicsSystem>();
    if (!s && !m_rt.loggedMissing) {
        Debug::Log("Rigidbody2D on " + name() +
                   ": no PhysicsSystem in the engine; it will not move");
        m_rt.loggedMissing = true;
    }
    return s;
}

void Rigidbody2D::OnEnable() {
    // A non-null system means the component is registered already; going on would add it twice.
    if (m_rt.system) return;
    if (PhysicsSystem* s = FindSystem()) s->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (!m_rt.system) return;
    // Keep the motion so that enabling again carries on.
    if (m_rt.body) {
        // The velocities must be read before RemoveBody, while the body still exists. The angular
        // one stays in rad/s, as Box2D gives it.
        m_rt.pendingVelocity = {m_rt.body->GetLinearVelocity().x, m_rt.body->GetLinearVelocity().y};
        m_rt.pendingAngularVelocity = m_rt.body->GetAngularVelocity();
    }
    m_rt.system->RemoveBody(this);
}

// Callers with a single number pass it as {value, 0}, so one check serves both. On false they
// return before changing any state.
bool Rigidbody2D::Valid(Vec2 v, const char* what) const {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    Debug::Log(std::string("Rigidbody2D on ") + name() + ": " + what + " is not finite; ignored");
    return false;
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    // False gives Dynamic whatever the type was, so a Static body becomes Dynamic too. The body
    // itself follows at the next ApplySettings.
    bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
}

Vec2 Rigidbody2D::velocity() const {
    if (!m_rt.body) return m_rt.pendingVelocity;
    const b2Vec2 v = m_rt.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Valid(v, "velocity")) return;
    if (m_rt.body) {
        m_rt.body->SetLinearVelocity({v.x, v.y});
        // A sleeping body would not move with its new velocity, so it is woken; a zero velocity
        // lets it sleep on.
        if (v != Vec2{}) m_rt.body->SetAwake(true);
    } else {
        m_rt.pendingVelocity = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    const float w = m_rt.body ? m_rt.body->GetAngularVelocity() : m_rt.pendingAngularVelocity;
    return w * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Valid({degreesPerSecond, 0}, "angular velocity")) return;
    // 180 degrees per second becomes about 3.14 rad/s here, and angularVelocity() turns it back
    // into 180.
    const float w = degreesPerSecond * Mathf::Deg2Rad;
    if (m_rt.body) {
        m_rt.body->SetAngularVelocity(w);
        if (w != 0) m_rt.body->SetAwake(true);
    } else {
        m_rt.pendingAngularVelocity = w;
    }
}

Vec2 Rigidbody2D::position() const {
    if (!m_rt.body) return Vec2(transform().position());
    return {m_rt.body->GetPosition().x, m_rt.body->GetPosition().y};
}

float Rigidbody2D::rotation() const {
    if (!m_rt.body) return transform().eulerAngles().z;
    // Box2D does not wrap its angle, so this can go beyond 360 after several turns.
    return m_rt.body->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Without a body the force is dropped, not kept for later as a velocity is. The `true` below
    // wakes a sleeping body, which would otherwise ignore the force.
    if (!m_rt.body || !Valid(force, "force")) return;
    if (mode == ForceMode2D::Impulse)
        m_rt.body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        m_rt.body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
    // The turning effect depends on the distance from the centre of mass: (0, 10) N applied 2 m to
    // its right gives a torque of 20 N·m.
    if (!m_rt.body || !Valid(force, "force") || !Valid(point, "force position")) return;
    if (mode == ForceMode2D::Impulse)
        m_rt.body->ApplyLinearImpulse({force.x, force.y}, {point.x, point.y}, true);
    else
        m_rt.body->ApplyForce({force.x, force.y}, {point.x, point.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!m_rt.body || !Valid({torque, 0}, "torque")) return;
    if (mode == ForceMode2D::Impulse)
        m_rt.body->ApplyAngularImpulse(torque, true);
    else
        m_rt.body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
    if (!Valid(p, "move position")) return;
    // Only the target is recorded, so this works without a body, and a later call replaces an
    // earlier one. The separate flag is needed because (0, 0) is a valid target.
    m_rt.movePosition = p;
    m_rt.hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float angle) {
    if (!Valid({angle, 0}, "move rotation")) return;
    m_rt.moveRotation = angle * Mathf::Deg2Rad;
    m_rt.hasMoveRotation = true;
}

bool Rigidbody2D::IsSleeping() const {
    // False without a body, so a disabled component does not count as asleep.
    return m_rt.body && !m_rt.body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (m_rt.body) m_rt.body->SetAwake(true);
}

void Rigidbody2D::ApplySettings() {
    b2Body* b = m_rt.body;
    if (!b) return;
    const int type = static_cast<int>(bodyType);
    // Changing type, fixed rotation or the enabled state has side effects in Box2D, so each is set
    // only when it differs from the applied value. Those start at -1, which no setting equals.
    if (type != m_rt.appliedType) {
        b->SetType(bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody);
        m_rt.appliedType = type;
        // SetType makes Box2D reset the mass from the fixtures, so ApplyMass has to run again.
        m_rt.massDirty = true;
    }
    const int fixed = HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation) ? 1 : 0;
    if (fixed != m_rt.appliedFixedRotation) {
        b->SetFixedRotation(fixed != 0);
        m_rt.appliedFixedRotation = fixed;
        m_rt.massDirty = true;  // Box2D recomputes the mass from the shapes here
    }
    const int sim = simulated ? 1 : 0;
    if (sim != m_rt.appliedSimulated) {
        b->SetEnabled(simulated);
        m_rt.appliedSimulated = sim;
    }
    b->SetGravityScale(std::isfinite(gravityScale) ? gravityScale : 1.0f);
    // Negative damping would speed the body up, so it is raised to 0.
    b->SetLinearDamping(std::isfinite(linearDrag) ? std::max(0.0f, linearDrag) : 0.0f);
    b->SetAngularDamping(std::isfinite(angularDrag) ? std::max(0.0f, angularDrag) : 0.0f);
    // A NaN mass never equals the applied one and so is dirty on every call; loggedBadMass keeps
    // that to one message.
    if (mass != m_rt.appliedMass) m_rt.massDirty = true;
}

void Rigidbody2D::ApplyMass() {
    b2Body* b = m_rt.body;
    // Cleared even when the body is not dynamic; a later change to Dynamic sets it again in
    // ApplySettings.
    m_rt.massDirty = false;
    m_rt.appliedMass = mass;
    if (!b || b->GetType() != b2_dynamicBody) return;
    float m = mass;
    // Written as !(m > 0) so that NaN is caught too.
    if (!(m > 0) || !std::isfinite(m)) {
        if (!m_rt.loggedBadMass)
            Debug::Log("Rigidbody2D on " + name() + ": mass must be positive; using 0.0001");
        m_rt.loggedBadMass = true;
        m = 0.0001f;
    }
    // The shapes (at density 1) give the centre and the distribution; `mass` gives the total.
    // Fixtures carry density 0 so that Box2D never computes mass itself: its own computation
    // asserts when rounding leaves no inertia (shapes far from the body's origin).
    double area = 0, cx = 0, cy = 0, inertia = 0;  // inertia about the body origin
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData fm;
        f->GetShape()->ComputeMass(&fm, 1.0f);
        area += fm.mass;
        cx += static_cast<double>(fm.mass) * fm.center.x;
        cy += static_cast<double>(fm.mass) * fm.center.y;
        inertia += fm.I;
    }
    b2MassData md;
    double centralI;
    if (area > 0) {
        cx /= area;
        cy /= area;
        // The parallel axis theorem moves the inertia to the centre of mass, and m / area scales
        // it from density 1. Two 1 m squares at x = 0 and x = 2 with mass 4: area 2, cx 1, inertia
        // 4.333 - 2 = 2.333, times 2 gives 4.667.
        centralI = (inertia - area * (cx * cx + cy * cy)) * (m / area);
    } else {
        cx = cy = 0;
        centralI = m / 6.0;  // as a 1 m square
    }
    md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    const float cc = b2Dot(md.center, md.center);
    // Box2D subtracts m·|c|² again in float and asserts on what is left: keep clear of rounding.
    const float minI = 1e-5f * m * (1.0f + cc);
    // With m = 1 and a centre 1000 m from the origin, cc is 1e6 and the floor is about 10.
    const float central = std::max(static_cast<float>(centralI), minI);
    md.mass = m;
    // Box2D expects the inertia about the body origin, so the part taken off above is added back
    // for mass m.
    md.I = central + m * cc;
    b->SetMassData(&md);
}

}  // namespace engine

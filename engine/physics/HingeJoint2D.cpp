/*
 * Registers the hinge with the PhysicsSystem on enable, removes it on disable or destruction, and
 * reads angle and speed from the Box2D joint. Nothing here creates that joint, so being enabled
 * does not mean being connected.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Only the settings are copied. m_rt starts empty, so the copy never shares the source's joint.
HingeJoint2D::HingeJoint2D(const HingeJoint2D& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      connectedAnchor(o.connectedAnchor),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor),
      enableCollision(o.enableCollision),
      useLimits(o.useLimits),
      limits(o.limits),
      useMotor(o.useMotor),
      motor(o.motor) {}

HingeJoint2D::~HingeJoint2D() {
    if (m_rt.system) m_rt.system->RemoveJoint(this);
}

void HingeJoint2D::OnEnable() {
    if (m_rt.system) return;
    PhysicsSystem* s = gameObject().engine().GetSubsystem<PhysicsSystem>();
    if (!s) {
        Debug::Log("HingeJoint2D on " + name() + ": no PhysicsSystem in the engine; not jointed");
        return;
    }
    s->AddJoint(this);
}

void HingeJoint2D::OnDisable() {
    if (m_rt.system) m_rt.system->RemoveJoint(this);
}

float HingeJoint2D::jointAngle() const {
    if (!m_rt.joint) return 0;
    // The cast requires the stored joint to be a revolute one. Box2D works in radians, so a
    // quarter turn of about 1.571 comes back as 90.
    return static_cast<b2RevoluteJoint*>(m_rt.joint)->GetJointAngle() * Mathf::Rad2Deg;
}

float HingeJoint2D::jointSpeed() const {
    if (!m_rt.joint) return 0;
    return static_cast<b2RevoluteJoint*>(m_rt.joint)->GetJointSpeed() * Mathf::Rad2Deg;
}

}  // namespace engine

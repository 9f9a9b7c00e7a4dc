#pragma once
// Pins its object's Rigidbody2D to another body (or to a fixed point in the world) at a shared
// point, about which both may turn, optionally within angle limits and driven by a motor.
// The joint exists while the component is enabled and both bodies exist; it is made (again)
// before the next fixed step when they do.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class b2Joint;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

/// Angle range of a hinge in degrees, of this body relative to the connected one.
struct JointAngleLimits2D {
    float min = 0;  // degrees
    float max = 0;  // degrees, >= min (swapped with a log line otherwise)
};

/// A hinge motor: turns towards `motorSpeed` with at most `maxMotorTorque`.
struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second
    float maxMotorTorque = 10000;  // N·m
};

class HingeJoint2D : public Component {
  public:
    Ref<Rigidbody2D> connectedBody;            // the other body; null pins to the world
    Vec2 anchor;                               // metres, in this object's local space
    Vec2 connectedAnchor;                      // metres, in the connected object's space (or world)
    bool autoConfigureConnectedAnchor = true;  // connectedAnchor placed on `anchor` when made
    bool enableCollision = false;              // whether the two jointed bodies still collide
    bool useLimits = false;
    JointAngleLimits2D limits;
    bool useMotor = false;
    JointMotor2D motor;

    HingeJoint2D() = default;
    HingeJoint2D(const HingeJoint2D& o);
    ~HingeJoint2D() override;

    /// Angle of this body relative to the connected one since the joint was made, degrees.
    float jointAngle() const;
    /// Its rate of change in degrees per second.
    float jointSpeed() const;
    /// Whether the Box2D joint exists now.
    bool connected() const { return m_rt.joint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;

    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        PhysicsSystem* system = nullptr;
        size_t slot = 0;
        b2Joint* joint = nullptr;
        Rigidbody2D* builtConnected = nullptr;
        bool builtToWorld = false;
        bool loggedSelf = false, loggedNoBody = false;
    };

    Runtime m_rt;
};

}  // namespace engine

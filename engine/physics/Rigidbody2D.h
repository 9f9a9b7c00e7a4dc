#pragma once
// A 2D rigid body: makes its object (and its colliders, here or on children) move under
// gravity, forces and contacts. The body is created when the component is enabled on an active
// object and destroyed when it is disabled. After each fixed step the body's pose is written to
// the transform; a transform moved by game code since then teleports the body.
#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace engine {

class PhysicsSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// AddForce/AddTorque: Force acts during the next fixed step only (N, N·m); Impulse changes
/// the velocity at once (N·s).
enum class ForceMode2D { Force, Impulse };

/// Axes a body may not move or turn along (combine with |).
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
/// Whether `set` includes every flag of `flag`.
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody2D : public Component {
  public:
    // Settings (read again before every fixed step).
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;          // kg, > 0; the colliders' shapes only place the centre of mass
    float linearDrag = 0.0f;    // 1/s, linear velocity damping
    float angularDrag = 0.05f;  // 1/s, angular velocity damping
    float gravityScale = 1.0f;  // multiplies the world's gravity for this body
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    bool simulated = true;  // false: the body and its colliders take no part in physics

    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    /// bodyType == Kinematic.
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    /// Kinematic when true, dynamic when false.
    void SetIsKinematic(bool kinematic);

    /// Linear velocity in m/s.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Angular velocity in degrees per second (counter-clockwise positive).
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// The body's position in metres and rotation in degrees (the transform's after a step).
    Vec2 position() const;
    float rotation() const;

    /// A force through the centre of mass (N), or an impulse (N·s).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// A force or impulse at a world point (metres), which may also turn the body.
    void AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode = ForceMode2D::Force);
    /// A torque (N·m) or angular impulse (N·m·s), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to `position` (metres) during the next fixed step, pushing what it meets.
    void MovePosition(Vec2 position);
    /// Turns the body to `angle` (degrees) during the next fixed step. Its linear motion
    /// (gravity, forces, contacts) carries on meanwhile.
    void MoveRotation(float angle);
    /// Whether the body is asleep (at rest, not simulated until something wakes it).
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    friend class Collider2D;
    friend class HingeJoint2D;

    // Run-time state; a copied component starts without a body.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        PhysicsSystem* system = nullptr;
        b2Body* body = nullptr;
        size_t slot = 0;                       // index in the system's body list
        unsigned long long syncedVersion = 0;  // transform version after the last write
        Vec2 pendingVelocity;                  // set before the body existed
        float pendingAngularVelocity = 0;      // rad/s
        bool hasMovePosition = false, hasMoveRotation = false;
        Vec2 movePosition;
        float moveRotation = 0;  // radians
        Vec2 savedVelocity;      // restored after a MovePosition step
        float savedAngularVelocity = 0;
        Vec2 frozenPosition;  // for FreezePositionX/Y
        bool massDirty = true;
        float appliedMass = -1;
        int appliedType = -1;
        int appliedFixedRotation = -1;
        int appliedSimulated = -1;
        bool loggedMissing = false, loggedBadMass = false;
    };

    PhysicsSystem* FindSystem();
    void ApplySettings();  // fields to the body, before a step
    void ApplyMass();
    bool Valid(Vec2 v, const char* what) const;

    Runtime m_rt;
};

}  // namespace engine

#pragma once
// The keeper: a figure of 11 jointed bodies. It falls when a swipe throws it, stands up again
// after each kick and, when it has left its place, walks back to it without gravity.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Rigidbody2D;
}

namespace goalkeeper {

class Goalkeeper : public engine::Component {
  public:
    /// Seconds from a kick's decision to standing up.
    static constexpr float kStandDelay = 1.5f;
    /// Gravity scale of every body once the keeper is back in place.
    static constexpr float kStandingGravity = 2.0f;
    /// Walking back stops this close to the starting place, world units.
    static constexpr float kArriveDistance = 0.2f;

    // Set by the scene.
    engine::Ref<engine::Rigidbody2D> pelvisRigidBody;
    engine::Ref<engine::Rigidbody2D> leftLeg;
    engine::Ref<engine::Rigidbody2D> rightLeg;
    engine::Ref<engine::Rigidbody2D> leftFoot;
    engine::Ref<engine::Rigidbody2D> rightFoot;
    engine::Ref<engine::Rigidbody2D> Body;
    engine::Ref<engine::Rigidbody2D> Head;
    engine::Ref<engine::Rigidbody2D> leftArm;
    engine::Ref<engine::Rigidbody2D> leftHand;
    engine::Ref<engine::Rigidbody2D> rightArm;
    engine::Ref<engine::Rigidbody2D> rightHand;

    /// How far from initialPos the figure may stand up, world units: x either side, y above
    /// (a keeper lying further off gets up at the edge of that box).
    engine::Vec2 standRange{1.7f, 2.0f};

    // Run-time state.
    /// The arms' resting rotations about z, degrees (taken from the arms at start).
    float originalLeftArmRotation = 24.475f;
    float originalRightArmRotation = -22.08f;
    /// Where the pelvis stood at start (z 0).
    engine::Vec3 initialPos;
    /// True while walking back to initialPos.
    bool moveBackInPosition = false;
    float velocity = 2.5f;
    engine::Vec3 dir;
    float distanceFromOriginal = 0;

    Goalkeeper();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    /// Waits `seconds`, then stands the figure up (rotations reset, pose rebuilt around the
    /// pelvis) and starts walking back when it is away from x 0.
    engine::Routine StandAfter(float seconds);
    /// Starts StandAfter(1.5).
    void GoalkeeperStand();
    /// The keeper goes limp: balance off, the pelvis free to turn.
    void GoalkeeperFall();
    /// Whether it is walking back.
    bool MovingInPosition() const { return moveBackInPosition; }

    /// The 11 bodies (absent ones as null), pelvis first.
    std::array<engine::Rigidbody2D*, 11> Bodies() const;

  private:
    /// Each body's resting offset from the pelvis and rotation, taken at start.
    std::array<engine::Vec2, 11> m_restOffset{};
    std::array<float, 11> m_restRotation{};
};

}  // namespace goalkeeper

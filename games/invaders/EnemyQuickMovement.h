#pragma once
// An enemy that dashes sideways, stops at a turn point, turns a quarter, fires, turns back and
// dashes on, wrapping around the screen: one shot per crossing.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/SidewaysDash.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class EnemyQuickMovement : public engine::Component, public EnemyMove, public AdjustableMoveSpeed {
  public:
    float moveSpeed = 10;
    float moveSpeedAdjustment = 2;
    /// `Left` or `Right`; any other heading stands still.
    MovementDirection movementDirection = MovementDirection::Left;
    /// World x at which the dash stops to turn and fire.
    float xTurnAroundPosition = 0;
    /// Degrees per second of the turns.
    float rotateSpeed = 120;
    /// World x beyond which the enemy comes back on the other side.
    static constexpr float WRAP_X = SidewaysDash::WRAP_X;
    /// Seconds between the shot and the turn back.
    static constexpr float FIRE_PAUSE = 0.3f;

    void Begin() override;
    void Pause() override { m_ShouldUpdate = false; }
    void Resume() override { m_ShouldUpdate = true; }
    void IncrementSpeed() override { moveSpeed += moveSpeedAdjustment; }

    bool moving() const { return m_ShouldUpdate; }
    bool turningAround() const { return m_TurningAround; }
    bool wrapAroundRequired() const { return m_WrapAroundRequired; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    /// The turn routine: ends a running turn at once (without its `done`), otherwise turns by
    /// `angle` at `rotateSpeed` and then runs `done`.
    void Turn(float angle, std::function<void()> done);
    engine::Routine FireAndTurnBack(float angle);

    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
    bool m_ShouldUpdate = false;
    engine::Vec2 m_MoveDir;
    bool m_TurningAround = false;
    engine::Vec3 m_CurAngle;
    bool m_Rotating = false;
    engine::Coroutine m_Turn;
    bool m_WrapAroundRequired = false;
    engine::Ref<engine::Component> m_ShootOwner;
    ShootRequestable* m_Shoot = nullptr;
};

}  // namespace Invaders

#pragma once
// An enemy that walks a path of straight legs, pausing, turning a quarter and firing at each
// corner; brought back to its start after too many corners in a row off screen.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class DirectionalMovement : public engine::Component, public AdjustableMoveSpeed, public EnemyMove {
  public:
    float moveSpeed = 5;
    float moveSpeedIncrement = 2;
    /// The headings of the legs, walked in a loop; an empty list never moves.
    std::vector<MovementDirection> moveDirections;
    /// Length of one leg.
    float moveOffset = 2;
    /// Seconds of rest at each corner.
    float pauseOnTargetReach = 0.5f;
    int numOfProjectilesToRequest = 1;
    /// Degrees per second of the corner turn.
    float rotateSpeed = 120;
    /// Seconds between the end of the fade and the first step.
    float delayedStart = 0;
    static constexpr int MAX_OFFSCREEN = 3;
    static constexpr float m_MinDistToTarget = 0.2f;

    void IncrementSpeed() override { moveSpeed += moveSpeedIncrement; }
    void Begin() override;
    void Pause() override { m_ShouldUpdate = false; }
    void Resume() override { m_ShouldUpdate = true; }

    bool moving() const { return m_ShouldUpdate; }
    int currentMoveIndex() const { return m_CurrentMoveIndex; }
    engine::Vec2 currentTarget() const { return m_CurrentTarget; }
    int offscreenCount() const { return m_OffscreenCount; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    friend class CornerWalk;
    void StartActions() { m_ShouldUpdate = true; }
    void IncrementTarget();

    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
    bool m_ShouldUpdate = false;
    bool m_SeekingNewTarget = false;
    int m_CurrentMoveIndex = 0;
    engine::Vec2 m_CurrentTarget;
    float m_ZRot = 0;
    engine::Ref<engine::Component> m_ShootOwner;
    ShootRequestable* m_Shoot = nullptr;
    engine::Vec3 m_CurAngle;
    bool m_Rotating = false;
    engine::Coroutine m_Turn;
    int m_OffscreenCount = 0;
    engine::Vec2 m_StartPos;
};

}  // namespace Invaders

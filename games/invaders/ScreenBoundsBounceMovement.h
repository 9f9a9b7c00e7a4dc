#pragma once
// An enemy that flies in a straight line and bounces off the walls ("BoundsCollider")
// around the play area. Its object needs a body (gravity 0) so that the walls' triggers
// reach it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Physics2D.h"
#include "games/invaders/Invaders.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class ScreenBoundsBounceMovement : public engine::Component,
                                   public AdjustableMoveSpeed,
                                   public EnemyMove {
  public:
    /// The layers of the walls the bounce ray looks for.
    int hitMask = engine::Physics2D::DefaultRaycastLayers;
    float moveSpeed = 2;
    float moveSpeedIncrement = 1;
    /// Keeps flying while the player is dead (ignores Pause).
    bool continueMovementOnPlayerDeath = false;
    static constexpr float MIN_INITIAL_VECTOR_VALUE = 0.6f;
    /// Length of the bounce ray.
    static constexpr float RAY_LENGTH = 2;

    void IncrementSpeed() override { moveSpeed += moveSpeedIncrement; }
    void Begin() override;
    void Pause() override;
    void Resume() override { m_ShouldUpdate = true; }

    bool moving() const { return m_ShouldUpdate; }
    engine::Vec2 currentDirection() const { return m_CurrentDirection; }
    void SetCurrentDirection(engine::Vec2 d) { m_CurrentDirection = d; }

    void Awake() override;
    void OnEnable() override { m_ShouldUpdate = false; }
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
    bool m_ShouldUpdate = false;
    engine::Vec2 m_CurrentDirection;
};

}  // namespace Invaders

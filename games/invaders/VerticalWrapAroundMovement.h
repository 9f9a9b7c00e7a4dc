#pragma once
// An enemy that slides sideways, optionally wobbling, and wraps around the screen; set to
// leave when last, the round's last enemy escapes through the edge instead.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class GameManager;
class RoundEnemyImpl;

class VerticalWrapAroundMovement : public engine::Component,
                                   public AdjustableMoveSpeed,
                                   public EnemyMove {
  public:
    /// `Left`, `Right`; `Up` and `Down` stand still horizontally.
    MovementDirection movementDirection = MovementDirection::Left;
    float moveSpeed = 10;
    float moveSpeedAdjustment = 2;
    bool oscillateY = false;
    /// The round's last enemy escapes through the edge instead of wrapping.
    bool removeWhenLastEnemy = false;
    /// World x of the wrap edges.
    static constexpr float WRAP_X = 3.2f;

    void IncrementSpeed() override { moveSpeed += moveSpeedAdjustment; }
    void Begin() override;
    void Pause() override { m_ShouldUpdate = false; }
    void Resume() override { m_ShouldUpdate = true; }

    bool moving() const { return m_ShouldUpdate; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
    bool m_ShouldUpdate = false;
    engine::Ref<GameManager> m_GameManager;
    engine::Vec2 m_MoveDir;
    std::unique_ptr<YMovementOscillation> m_MoveOscillation;
    engine::Ref<RoundEnemyImpl> m_RoundEnemy;
};

}  // namespace Invaders

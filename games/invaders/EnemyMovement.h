#pragma once
// A single enemy that walks its own left / down / right / down cycle in fixed steps.
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class EnemyMovement : public engine::Component, public AdjustableMoveSpeed, public EnemyMove {
  public:
    /// World units per step.
    float moveSpeed = 0.05f;
    float moveSpeedAdjustment = 0.01f;
    MovementDirection initialMoveDir = MovementDirection::Left;
    /// Seconds of accumulated step time per move.
    static constexpr float TARGET_FRAME = 0.01f;
    /// Drop of each down state.
    static constexpr float DROP = 0.58f;

    void IncrementSpeed() override { moveSpeed += moveSpeedAdjustment; }
    void Begin() override;
    void Pause() override { m_ShouldUpdate = false; }
    void Resume() override { m_ShouldUpdate = true; }

    bool moving() const { return m_ShouldUpdate; }
    int currentIndex() const { return m_CurrentIndex; }

    void Awake() override;
    void OnEnable() override { m_ShouldUpdate = false; }
    void Start() override;
    void FixedUpdate() override;

  private:
    float m_Accumulation = 0;
    std::array<std::unique_ptr<MovementState>, 4> m_MoveStates;
    int m_CurrentIndex = 0;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
    bool m_ShouldUpdate = false;
};

}  // namespace Invaders

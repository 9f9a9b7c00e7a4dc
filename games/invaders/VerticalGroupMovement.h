#pragma once
// A group that walks the left / down / right / down cycle as one body, pushing each member by
// the same step; it turns when its driving member reaches an edge.
#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace Invaders {

class EnemyMoveReceiver;
class SpriteFadeIn;

class VerticalGroupMovement : public engine::Component, public AdjustableMoveSpeed, public EnemyMove {
  public:
    float moveSpeed = 0.04f;
    float moveSpeedAdjustment = 0.01f;
    /// First horizontal direction: Left or Right.
    MovementDirection moveDirection = MovementDirection::Right;
    /// Whether the down states drop a full step.
    bool moveDown = true;
    static constexpr float TARGET_FRAME = 0.01f;
    static constexpr float DROP = 0.54f;

    void IncrementSpeed() override { moveSpeed += moveSpeedAdjustment; }
    void Begin() override;
    void Pause() override { m_Paused = true; }
    void Resume() override { m_Paused = false; }

    bool ready() const { return m_ShouldUpdate; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    std::vector<engine::Ref<EnemyMoveReceiver>> m_EnemyMovement;
    float m_Accumulation = 0;
    std::array<std::unique_ptr<MovementState>, 4> m_MoveStates;
    int m_CurrentIndex = 0;
    engine::Ref<EnemyMoveReceiver> m_AliveEnemy;
    std::vector<engine::Ref<SpriteFadeIn>> m_FadeIns;
    bool m_ShouldUpdate = false;
    bool m_Paused = false;
};

}  // namespace Invaders

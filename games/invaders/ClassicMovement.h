#pragma once
// The classic formation: the whole container slides sideways and drops a little whenever its
// outermost living enemy reaches the screen edge.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class Transform;
}

namespace Invaders {

class EnemyHealth;
class ScreenBounds;
class SpriteFadeIn;

class ClassicMovement : public engine::Component, public EnemyMove, public AdjustableMoveSpeed {
  public:
    /// World units per second.
    float moveSpeed = 10;
    float moveSpeedInc = 2;
    /// Left starts to the left; anything else to the right.
    MovementDirection initialMoveDirection = MovementDirection::Up;
    /// World units dropped at each edge.
    float yDrop = 0.1f;

    void Begin() override;
    void Pause() override { m_Paused = true; }
    void Resume() override { m_Paused = false; }
    void IncrementSpeed() override {
        moveSpeed += moveSpeedInc;
        yDrop *= 1.3f;
    }

    bool ready() const { return m_ShouldUpdate; }
    int moveIndex() const { return m_MoveIndex; }

    void Start() override;
    void Update() override;

  private:
    engine::Transform* FindOuter(bool leftmost) const;

    int m_MoveIndex = 1;
    engine::Vec2 m_MoveDirections[2] = {{-1, 0}, {1, 0}};
    engine::Ref<ScreenBounds> m_Bounds;
    bool m_ShouldUpdate = false;
    std::vector<engine::Ref<SpriteFadeIn>> m_FadeIns;
    engine::Ref<engine::Component> m_LeftBounds, m_RightBounds;
    std::vector<engine::Ref<EnemyHealth>> m_Enemies;
    bool m_Paused = false;
};

}  // namespace Invaders

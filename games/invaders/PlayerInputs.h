#pragma once
// The ship's two steering sources: the keyboard's "Horizontal" axis and the finger (or the
// mouse, which is one touch on the desktop).
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class KeyboardInput : public PlayerInput {
  public:
    explicit KeyboardInput(float moveSpeed) : m_MovementSpeed(moveSpeed) {}
    float GetMovementSpeed() override { return m_MovementSpeed; }
    void SetMovementSpeed(float amount) override { m_MovementSpeed = amount; }
    /// (-1, 0), (0, 0) or (1, 0).
    engine::Vec2 GetVelocity() override;

  private:
    float m_MovementSpeed;
};

class TouchInput : public PlayerInput {
  public:
    TouchInput(engine::GameObject* player, float moveSpeed);
    float GetMovementSpeed() override { return m_MovementSpeed; }
    void SetMovementSpeed(float amount) override { m_MovementSpeed = amount; }
    /// Towards the first touch that is held: (dx / |d|, 0), where d runs from the ship to the
    /// touch's world point in the camera's plane, so the camera's depth offset slows the ship
    /// as the finger nears it. (0, 0) without a held touch.
    engine::Vec2 GetVelocity() override;

  private:
    float m_MovementSpeed;
    engine::Ref<engine::GameObject> m_Player;
};

}  // namespace Invaders

#pragma once
// Steers the ship sideways within the screen: by the finger while one is on the screen,
// otherwise by the keyboard. Pauses while the ship is dead; takes speed upgrades and boosts.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Event.h"
#include "games/invaders/Invaders.h"

namespace engine {
class Rigidbody2D;
}

namespace Invaders {

class PlayerHealth;
class ScreenBounds;

class PlayerController : public engine::Component {
  public:
    /// World units per second with keyboard steering.
    float desktopMovementSpeed = 10;
    /// World units per second with touch steering.
    float mobileMovementSpeed = 10;

    PlayerController();
    void PauseMovement() { m_MovementPaused = true; }
    void ResumeMovement() { m_MovementPaused = false; }
    /// A lasting speed upgrade (kept through a running boost).
    void IncrementSpeed(float increment);
    /// A boost for `time` seconds; ignored while one runs.
    void IncrementSpeedForSeconds(float increment, float time);
    bool movementPaused() const { return m_MovementPaused; }
    bool speedBoost() const { return m_SpeedBoost; }
    /// The steering speed of the source in use.
    float movementSpeed() const;
    engine::Vec2 velocity() const { return m_Velocity; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void ResetSpeed();
    PlayerInput* Source() const;
    void SetSpeed(float s);

    engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;
    engine::Vec2 m_Velocity;
    std::unique_ptr<PlayerInput> m_PlayerInput;
    std::unique_ptr<PlayerInput> m_TouchInput;
    float m_InitialSpeed = 0;
    engine::Ref<ScreenBounds> m_Bounds;
    bool m_SpeedBoost = false;
    engine::Ref<PlayerHealth> m_Health;
    bool m_MovementPaused = false;
    engine::ScopedConnection m_DeathSub, m_SpawnSub;
};

}  // namespace Invaders

/*
 * Steers the ship in two stages: Update reads the current input source into m_Velocity and keeps
 * the ship within the horizontal bounds, and FixedUpdate moves the body by that velocity. Speed
 * lives in the input sources, and a temporary boost keeps the normal speed in m_InitialSpeed until
 * ResetSpeed restores it. The health events pause and resume the movement.
 */
#include "games/invaders/PlayerController.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/PlayerInputs.h"
#include "games/invaders/ScreenBounds.h"

namespace Invaders {
using namespace engine;

PlayerController::PlayerController() {
    // Invoke and CancelInvoke use this same name, so the strings must stay alike.
    ExposeOperation("ResetSpeed", &PlayerController::ResetSpeed);
}

void PlayerController::Awake() {
    m_Rigidbody2D = GetComponent<Rigidbody2D>();
    if (GameObject* b = GameObject::FindWithTag(Tags::Bounds)) m_Bounds = b->GetComponent<ScreenBounds>();
    m_Health = GetComponent<PlayerHealth>();
}

void PlayerController::Start() {
    // The desktop has both: the keyboard, and the mouse as one finger.
    m_PlayerInput = std::make_unique<KeyboardInput>(desktopMovementSpeed);
    m_TouchInput = std::make_unique<TouchInput>(&gameObject(), mobileMovementSpeed);
}

void PlayerController::OnEnable() {
    // A boost still marked as running ends at once on enabling, and its pending reset is cancelled
    // so that it cannot fire later.
    if (m_SpeedBoost) {
        CancelInvoke("ResetSpeed");
        ResetSpeed();
    }
    if (m_Health) {
        m_DeathSub = m_Health->OnDeath.Subscribe(this, &PlayerController::PauseMovement);
        m_SpawnSub = m_Health->OnSpawn.Subscribe(this, &PlayerController::ResumeMovement);
    }
}

void PlayerController::OnDisable() {
    m_DeathSub.Disconnect();
    m_SpawnSub.Disconnect();
}

// Touch steers while a finger is down, otherwise the keyboard does; before Start there is no
// source and this is null.
PlayerInput* PlayerController::Source() const {
    if (m_TouchInput && Input::touchCount() > 0) return m_TouchInput.get();
    return m_PlayerInput.get();
}

float PlayerController::movementSpeed() const {
    PlayerInput* s = Source();
    return s ? s->GetMovementSpeed() : desktopMovementSpeed;
}

void PlayerController::SetSpeed(float s) {
    // Both sources share one speed, so an upgrade holds whichever steers.
    if (m_PlayerInput) m_PlayerInput->SetMovementSpeed(s);
    if (m_TouchInput) m_TouchInput->SetMovementSpeed(s);
}

// During a boost the increment goes to the stored speed and shows only afterwards: with a base of
// 5 boosted to 8, adding 1 leaves 8 now and gives 6 after the reset.
void PlayerController::IncrementSpeed(float increment) {
    if (m_SpeedBoost)
        m_InitialSpeed += increment;
    else
        SetSpeed(movementSpeed() + increment);
}

void PlayerController::IncrementSpeedForSeconds(float increment, float time) {
    // A second boost is ignored; otherwise the boosted speed would be stored as the normal one and
    // remain after the reset.
    if (m_SpeedBoost) return;
    m_InitialSpeed = movementSpeed();
    SetSpeed(m_InitialSpeed + increment);
    m_SpeedBoost = true;
    Invoke("ResetSpeed", time);
}

void PlayerController::ResetSpeed() {
    m_SpeedBoost = false;
    SetSpeed(m_InitialSpeed);
}

void PlayerController::Update() {
    PlayerInput* s = Source();
    m_Velocity = s ? s->GetVelocity() : Vec2{};
    if (!m_Bounds) return;
    Vec3 v = ToViewport(transform().position());
    const Vec2 lim = m_Bounds->GetHorizontalViewportBounds();
    // With limits of 0.05 and 0.95, a position of 1.02 becomes 0.95. Only x is written back, so
    // height and depth stay as they were.
    v.x = Mathf::Clamp(v.x, lim.x, lim.y);
    const Vec3 back = FromViewport(v);
    transform().SetPosition({back.x, transform().position().y, transform().position().z});
}

void PlayerController::FixedUpdate() {
    if (!m_Rigidbody2D) return;
    // A resting body would sleep, and enemies (bodiless colliders) never wake it: keep the
    // ship awake so that whatever reaches it touches it.
    m_Rigidbody2D->WakeUp();
    // Checked after the wake-up, so the body stays awake even while movement is paused.
    if (m_MovementPaused) return;
    // A velocity of 1 at speed 5 with a step of 0.02 s moves the ship 0.1 units.
    m_Rigidbody2D->MovePosition(m_Rigidbody2D->position() +
                                m_Velocity * (movementSpeed() * Time::fixedDeltaTime()));
}

}  // namespace Invaders

#pragma once
// An enemy that jitters in place, then winds up and dives through the bottom of the screen,
// comes back from the top and settles at its old height again.
#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class DropDownMovement : public engine::Component, public EnemyMove, public AdjustableMoveSpeed {
  public:
    float twitchSpeed = 0;
    float twitchSpeedInc = 0;
    /// Range of each component of the random twitch direction.
    float twitchRange = 1.1f;
    /// Seconds of waiting between dives: minimum, maximum.
    engine::Vec2 minMaxSecsBetweenDrop;
    float dropSpeed = 0;
    float dropSpeedInc = 0;
    /// Added to the dive speed per second.
    float dropSpeedUp = 15;
    float bounceUpSpeed = 0;
    float bounceUpSpeedInc = 0;
    /// Height of the wind-up above the settle height.
    float bounceUpDistance = 0.6f;
    static constexpr float TOP = 5.2f;
    static constexpr float BOTTOM = -5.2f;

    void Begin() override;
    void Pause() override { m_ShouldUpdate = false; }
    void Resume() override { m_ShouldUpdate = true; }
    void IncrementSpeed() override;

    bool moving() const { return m_ShouldUpdate; }
    /// Seconds left before the next dive (0 or below: diving).
    float currentDropSec() const { return m_CurrentDropSec; }
    float dropY() const { return m_DropY; }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
    bool m_ShouldUpdate = false;
    float m_CurrentDropSec = 0;
    float m_DropY = 0;
    bool m_WrappedAround = false;
    bool m_DidBounce = false;
    float m_CurrentDropSpeed = 0;
};

}  // namespace Invaders

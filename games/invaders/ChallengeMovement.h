#pragma once
// A challenge-wave enemy: flies straight across the screen, optionally wobbling, and escapes
// once it has left the screen.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class ChallengeMovement : public engine::Component, public EnemyMove {
  public:
    MovementDirection moveDirection = MovementDirection::Left;
    float moveSpeed = 3;
    bool oscillateY = false;
    /// Raised when the enemy leaves the screen alive.
    Action onEscapedWave;
    /// Seconds to wait before fading in.
    float startDelay = 0;

    void Begin() override;
    void Pause() override { m_ShouldUpdate = false; }
    void Resume() override { m_ShouldUpdate = true; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine DelayedBegin();
    void Fade();

    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
    bool m_ShouldUpdate = false;
    bool m_BecameVisible = false;
    std::unique_ptr<YMovementOscillation> m_MoveOscillation;
};

}  // namespace Invaders

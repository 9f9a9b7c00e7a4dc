/*
 * Takes an enemy from hidden through a fade-in to flight and escape. Start hides it, Begin starts
 * the fade after any startDelay, and the end of the fade sets m_ShouldUpdate, without which Update
 * does nothing. Pause and Resume work through the same flag.
 */
#include "games/invaders/ChallengeMovement.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/YMovementOscillation.h"

namespace Invaders {
using namespace engine;


void ChallengeMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
}

void ChallengeMovement::OnEnable() {
    m_ShouldUpdate = false;
    m_BecameVisible = IsVisible(m_SpriteRenderer) && m_SpriteRenderer->color.a > 0;
}

void ChallengeMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    if (oscillateY)
        m_MoveOscillation = std::make_unique<YMovementOscillationImpl>(&transform(), 0.01f, 0.0f);
    else
        m_MoveOscillation = std::make_unique<YIdleOscillation>(&transform());
    EnemyMoveRegister::Ensure(*this);
}

void ChallengeMovement::Begin() {
    if (startDelay > 0)
        StartCoroutine(DelayedBegin());
    else
        Fade();
}

Routine ChallengeMovement::DelayedBegin() {
    co_await WaitForSeconds(startDelay);
    Fade();
}

void ChallengeMovement::Fade() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1,
                             [this] { m_ShouldUpdate = true; }));
}

void ChallengeMovement::Update() {
    if (!m_ShouldUpdate) return;
    const Vec2 d = DirectionVector(moveDirection) * (moveSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
    // The oscillation is applied after the straight step, so it has the last word on this frame's
    // position.
    if (m_MoveOscillation) transform().SetPosition(m_MoveOscillation->GetOscillation());
    const bool visible = IsVisible(m_SpriteRenderer);
    // The enemy may begin off screen, so being out of view counts as an escape only after it has
    // been seen once.
    if (!m_BecameVisible) {
        m_BecameVisible = visible;
    } else if (!visible) {
        // With the flag down, a further Update returns early instead of raising the escape again.
        m_ShouldUpdate = false;
        onEscapedWave.Invoke();
        Destroy(&gameObject());
    }
}

}  // namespace Invaders

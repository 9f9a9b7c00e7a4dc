/*
 * Flies the part along m_CurrentDirection and lets contacts with the bounds colliders decide the
 * rest. Entering one replaces the heading with the result of BounceOffWall; leaving one checks
 * whether the part has escaped the screen. Neither handler looks at m_ShouldUpdate, which gates
 * only the movement.
 */
#include "games/invaders/BossPartSeperateShip.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/Rotate.h"
#include "games/invaders/WallBounce.h"

namespace Invaders {
using namespace engine;

void BossPartSeperateShip::Awake() {
    BossPartImpl::Awake();
    // Separate from the base's private m_Health, which is typed as HitDeathInvoker; this one is
    // needed for Kill.
    m_Health = GetComponent<EnemyHealth>();
    m_Rotate = GetComponent<Rotate>();
}

void BossPartSeperateShip::Start() {
    BossPartImpl::Start();
    m_CurrentDirection = RandomFlightDirection(MIN_INITIAL_VECTOR_VALUE);
}

void BossPartSeperateShip::DoActivation() {
    m_ShouldUpdate = true;
    if (m_Rotate) m_Rotate->Activate();
}

void BossPartSeperateShip::Update() {
    if (!m_ShouldUpdate) return;
    const Vec2 d = m_CurrentDirection * (moveSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
}

void BossPartSeperateShip::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag(Tags::BoundsCollider)) return;
    const Vec3 p = transform().position();
    m_CurrentDirection = BounceOffWall({p.x, p.y}, m_CurrentDirection, RAY_LENGTH, hitMask);
}

void BossPartSeperateShip::OnTriggerExit2D(Collider2D& other) {
    if (!other.gameObject().CompareTag(Tags::BoundsCollider)) return;
    // The screen spans 0 to 1 on both axes, so a part at x 1.05 dies while one that bounced back
    // to 0.98 flies on.
    const Vec3 v = ToViewport(transform().position());
    if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1)
        if (m_Health) m_Health->Kill(false);
}

}  // namespace Invaders

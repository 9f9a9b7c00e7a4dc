/*
 * Start hides the enemy, picks a random diagonal and registers the mover. Begin starts the entry
 * fade, whose callback sets m_ShouldUpdate, and from then on Update flies along
 * m_CurrentDirection. Touching a wall's trigger only replaces that direction.
 */
#include "games/invaders/ScreenBoundsBounceMovement.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"

namespace Invaders {
using namespace engine;

void ScreenBoundsBounceMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
}

void ScreenBoundsBounceMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    auto component = [] {
        // Each component gets a size from 0.6 to 1 and a random sign, which keeps the path well
        // away from horizontal and vertical. The vector is not normalized, so its length, about
        // 0.85 to 1.41, also scales moveSpeed until the first bounce.
        const float v = Random::Range(MIN_INITIAL_VECTOR_VALUE, 1.0f);
        return Random::value() >= 0.5f ? -v : v;
    };
    const float x = component();
    m_CurrentDirection = {x, component()};
    EnemyMoveRegister::Ensure(*this);
}

void ScreenBoundsBounceMovement::Begin() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1,
                             [this] { m_ShouldUpdate = true; }));
}

void ScreenBoundsBounceMovement::Pause() {
    if (!continueMovementOnPlayerDeath) m_ShouldUpdate = false;
}

void ScreenBoundsBounceMovement::Update() {
    if (!m_ShouldUpdate) return;
    const Vec2 d = m_CurrentDirection * (moveSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
}

void ScreenBoundsBounceMovement::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().tag != Tags::BoundsCollider) return;
    const Vec3 p = transform().position();
    const Vec2 origin{p.x, p.y};
    // The trigger callback passes only the collider, so a ray along the flight finds the wall's
    // point and normal. If it finds nothing, the direction stays.
    const RaycastHit2D hit = Physics2D::Raycast(origin, m_CurrentDirection, RAY_LENGTH, hitMask);
    if (!hit) return;
    const Vec2 in = hit.point - origin;
    // Mirrors the incoming vector at the wall: (0.3, 0.4) against normal (-1, 0) gives (-0.3,
    // 0.4), normalized to (-0.6, 0.8).
    const Vec2 reflected = (in - hit.normal * (2 * Vec2::Dot(in, hit.normal))).normalized();
    // A zero direction would stop the enemy for good, so the old one is kept.
    if (reflected.sqrMagnitude() > 0) m_CurrentDirection = reflected;
}

}  // namespace Invaders

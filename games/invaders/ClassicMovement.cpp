/*
 * Moves a whole formation by moving its container, so the enemies keep their places relative to
 * each other. Start gathers the child enemies and gives each a fade-in, Begin starts the fades,
 * and Update holds still until they have finished. After that it steers by the outermost enemies,
 * which it looks up again when one is gone.
 */
#include "games/invaders/ClassicMovement.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/ScreenBounds.h"
#include "games/invaders/SpriteFadeIn.h"

namespace Invaders {
using namespace engine;

void ClassicMovement::Start() {
    m_MoveIndex = initialMoveDirection == MovementDirection::Left ? 0 : 1;
    if (GameObject* b = GameObject::FindWithTag(Tags::Bounds)) m_Bounds = b->GetComponent<ScreenBounds>();
    for (EnemyHealth* h : GetComponentsInChildren<EnemyHealth>(true)) {
        m_Enemies.emplace_back(h);
        m_FadeIns.emplace_back(h->gameObject().AddComponent<SpriteFadeIn>());
    }
    EnemyMoveRegister::Ensure(*this);
}

void ClassicMovement::Begin() {
    for (auto& f : m_FadeIns)
        if (f) f->StartFadeIn(1);
}

// Skips enemies that no longer exist and returns null when none is left; on equal x the first one
// found wins.
Transform* ClassicMovement::FindOuter(bool leftmost) const {
    Transform* best = nullptr;
    for (const auto& e : m_Enemies) {
        EnemyHealth* h = e.get();
        if (!h) continue;
        const float x = h->transform().position().x;
        if (!best || (leftmost ? x < best->position().x : x > best->position().x))
            best = &h->transform();
    }
    return best;
}

void ClassicMovement::Update() {
    if (!m_ShouldUpdate) {
        // A fade-in that no longer exists is passed over, so a lost enemy cannot hold up the
        // formation.
        for (auto& f : m_FadeIns)
            if (f && !f->finished()) return;
        m_ShouldUpdate = true;
        return;
    }
    if (m_Paused) return;
    // The edge enemies are cached, and a search runs only when a reference has become empty.
    if (!m_LeftBounds)
        if (Transform* t = FindOuter(true)) m_LeftBounds = t->gameObject().GetComponent<EnemyHealth>();
    if (!m_RightBounds)
        if (Transform* t = FindOuter(false)) m_RightBounds = t->gameObject().GetComponent<EnemyHealth>();
    if (!m_LeftBounds || !m_RightBounds || !m_Bounds) return;
    const Vec2 limits = m_Bounds->GetHorizontalBounds();
    // Only the edge ahead is tested. After a turn the enemy still past the old edge is ignored, so
    // the formation does not flip back on the next frame.
    const bool hit = m_MoveIndex == 1 ? m_RightBounds->transform().position().x >= limits.y
                                      : m_LeftBounds->transform().position().x <= limits.x;
    if (hit) {
        Debug::Log("changedirection");
        m_MoveIndex = (m_MoveIndex + 1) % 2;
        const Vec3 p = transform().position();
        transform().SetPosition({p.x, p.y - yDrop, 0});
    }
    const Vec2 d = m_MoveDirections[m_MoveIndex] * (moveSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
}

}  // namespace Invaders

/*
 * Hides the enemy at Start and fades it in on Begin; there is no update method, so nothing here
 * moves it.
 */
#include "games/invaders/StationaryMovement.h"

#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"

namespace Invaders {

void StationaryMovement::Awake() {
    m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    m_Collider2D = GetComponent<engine::Collider2D>();
}

void StationaryMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    EnemyMoveRegister::Ensure(*this);
}

void StationaryMovement::Begin() {
    m_StartTime = engine::Time::time();
    // No completion callback is passed, because no movement waits for the fade to end.
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1, nullptr));
}

}  // namespace Invaders

/*
 * Hides a member until its fade is started, then runs the EntryFade coroutine, whose end callback
 * sets the finished flag.
 */
#include "games/invaders/SpriteFadeIn.h"

#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EntryFade.h"

namespace Invaders {

void SpriteFadeIn::Awake() {
    m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    m_Collider2D = GetComponent<engine::Collider2D>();
}

void SpriteFadeIn::Start() {
    // StartFadeIn may run before Start; its nonzero start time then keeps Start from hiding the
    // member a second time.
    if (!m_Finished && m_StartTime == 0) HideForEntry(m_SpriteRenderer, m_Collider2D);
}

void SpriteFadeIn::StartFadeIn(float maxAlpha) {
    m_Finished = false;
    m_StartTime = engine::Time::time();
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, maxAlpha,
                             [this] { m_Finished = true; }));
}

}  // namespace Invaders

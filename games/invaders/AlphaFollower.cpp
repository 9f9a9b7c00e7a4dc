#include "games/invaders/AlphaFollower.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Invaders {
using namespace engine;

void AlphaFollower::Awake() {
    m_Own = GetComponent<SpriteRenderer>();
    if (Transform* p = transform().parent()) m_Parent = p->gameObject().GetComponent<SpriteRenderer>();
    LateUpdate();
}

void AlphaFollower::LateUpdate() {
    if (!m_Own || !m_Parent) return;
    m_Own->color.a = m_Parent->color.a;
    // A body switched off (a boss part's warning blink) takes its face with it.
    if (m_Own->enabled() != m_Parent->enabled()) m_Own->SetEnabled(m_Parent->enabled());
}

}  // namespace Invaders

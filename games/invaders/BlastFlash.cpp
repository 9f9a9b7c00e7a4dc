/*
 * Turns elapsed time into a progress from 0 to 1, derives size and alpha from it, and destroys the
 * object at 1.
 */
#include "games/invaders/BlastFlash.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace Invaders {
using namespace engine;

void BlastFlash::Awake() {
    m_Renderer = GetComponent<SpriteRenderer>();
    transform().SetLocalScale({startScale, startScale, 1});
}

void BlastFlash::Update() {
    m_Elapsed += Time::deltaTime();
    const float t = seconds > 0 ? std::min(m_Elapsed / seconds, 1.0f) : 1.0f;
    // Fast at first, easing out.
    const float grow = 1 - (1 - t) * (1 - t);
    // Halfway through, grow is 0.75, so the default scales give 1.95 while alpha is 0.5.
    const float s = startScale + (endScale - startScale) * grow;
    transform().SetLocalScale({s, s, 1});
    if (m_Renderer) m_Renderer->color = m_Renderer->color.WithAlpha(1 - t);
    if (t >= 1) Destroy(&gameObject());
}

}  // namespace Invaders

/*
 * Sets the draw order and walk animation once, at Start, from the character's height, its speed
 * and a serial number shared by all instances.
 */
#include "games/counter/WalkLookCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "games/counter/ObjectMoveCounter.h"

namespace counter {

unsigned WalkLookCounter::s_started = 0;

void WalkLookCounter::Start() {
    const unsigned serial = s_started++;
    const float y = transform().position().y;
    // Lower on the screen is nearer: one band per 0.1 units of height, ten places per band.
    const int band = static_cast<int>(std::lround((3.0f - y) * 10.0f));
    // At y = 1 the band is 20; serial 13 takes place 3, so the layers start at (200 + 3) * 10 =
    // 2030. Places repeat after ten characters.
    const int base = (band * 10 + static_cast<int>(serial % 10)) * kLayerSpan;
    for (auto* sr : GetComponentsInChildren<engine::SpriteRenderer>(true))
        sr->sortingOrder = base + std::clamp(sr->sortingOrder, 0, kLayerSpan - 1);

    auto* animator = GetComponent<engine::Animator>();
    if (!animator || !animator->controller) return;
    // A speed of 0.1 plays at 2x; 0.2 would give 4x and is held at 2.5x.
    if (auto* move = GetComponent<ObjectMoveCounter>())
        animator->speed = std::clamp(move->speed / kNaturalSpeed, 0.3f, 2.5f);
    // Serial 2 at y = -1 gives 0.74 + 0.61 = 1.35, so phase 0.35.
    const float phase = std::fmod(static_cast<float>(serial) * 0.37f + std::fabs(y) * 0.61f, 1.0f);
    animator->Play(animator->controller->defaultState(), phase);
}

}  // namespace counter

/*
 * Works as a pair on one sprite and collider: the first call makes them invisible and untouchable,
 * the routine later recomputes the alpha from the clock each frame.
 */
#include "games/invaders/EntryFade.h"

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/GameManager.h"

namespace Invaders {
using namespace engine;

void HideForEntry(SpriteRenderer* sprite, Collider2D* collider) {
    if (collider) collider->SetEnabled(false);
    if (sprite) sprite->color = sprite->color.WithAlpha(0);
}

Routine EntryFade(Ref<SpriteRenderer> sprite, Ref<Collider2D> collider, float startTime,
                  float maxAlpha, std::function<void()> done) {
    for (;;) {
        const float t = Mathf::Clamp01((Time::time() - startTime) / GameManager::ROUND_BEGIN_TIME);
        // The cubic is flat at both ends: t = 0.25 gives about 0.16 of maxAlpha, t = 0.5 gives
        // half.
        const float a = maxAlpha * (3 * t * t - 2 * t * t * t);
        if (sprite) sprite->color = sprite->color.WithAlpha(a);
        // Tested after the write, so the last step leaves the alpha at maxAlpha.
        if (t >= 1) break;
        co_await NextFrame();
    }
    if (collider) collider->SetEnabled(true);
    if (done) done();
}

}  // namespace Invaders

#pragma once
// Small helpers on colours and sprites shared by the game's components.
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace Invaders {

class Extensions {
  public:
    /// `colour` with its alpha replaced.
    static engine::Color WithAlpha(engine::Color colour, float alpha) {
        return colour.WithAlpha(alpha);
    }
    /// Flashes `renderer` bright for a moment (run on a CoroutineHandler of its object).
    static void DoDamageFlash(engine::SpriteRenderer* renderer);
    /// Seconds a damage flash lasts.
    static constexpr float FLASH_SECONDS = 0.08f;
};

}  // namespace Invaders

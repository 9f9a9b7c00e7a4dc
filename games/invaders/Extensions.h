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
    /// Blinks `renderer` out and back (run on a CoroutineHandler of its object).
    static void DoDamageFlash(engine::SpriteRenderer* renderer);
    /// Alpha lost per second during a flash, and the alpha at which it snaps back to 1.
    static constexpr float FLASH_RATE = 10;
    static constexpr float FLASH_LOW_ALPHA = 0.2f;
};

}  // namespace Invaders

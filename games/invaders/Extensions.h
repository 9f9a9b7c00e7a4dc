#pragma once
// Small helpers on colours and sprites shared by the game's components.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
class Transform;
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
    /// The quarter turn of the walking and dashing movers: each frame `angles`.z moves towards
    /// its value at the start plus `angle`, by at most `degreesPerSecond` × the frame time,
    /// and `t` takes `angles`; `rotating` is true until the goal is reached, then `done` (if
    /// any) runs. The first step runs at once. The references must outlive the routine
    /// (fields of the component that starts it).
    static engine::Routine TurnAboutViewAxis(engine::Transform& t, engine::Vec3& angles,
                                             float angle, const float& degreesPerSecond,
                                             bool& rotating, std::function<void()> done = {});
    /// Starts that turn on `owner`'s transform as `owner`'s routine `turn`, unless a turn is
    /// still running (`rotating`): that one is then cut short, without its `done`, and no
    /// new one starts.
    static void TurnOrCutShort(engine::Component& owner, engine::Coroutine& turn,
                               engine::Vec3& angles, float angle, const float& degreesPerSecond,
                               bool& rotating, std::function<void()> done = {});
};

}  // namespace Invaders

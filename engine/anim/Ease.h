#pragma once
// Easing curves for tweens: each maps progress t in [0, 1] to eased progress, 0 at 0 and 1
// at 1 (back and elastic curves overshoot in between).
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

namespace Easing {
/// Eased progress for `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);
}  // namespace Easing

}  // namespace engine

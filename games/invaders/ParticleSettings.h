#pragma once
// The settings record of one particle: how it moves, stretches, fades and whether the ship
// can collect it. Negative thresholds and lengths mean "none" (the system's own default).
#include "engine/Math.h"

namespace Invaders {

struct ParticleSettings {
    enum class WrapAround { None, Horizontal, Vertical, Both };

    /// World units per frame (at 60 frames a second).
    engine::Vec2 velocity;
    WrapAround wrapAround = WrapAround::None;
    /// The streak's length is the speed times this.
    float lengthMultiplier = 1;
    /// Multiplies the velocity every frame.
    float velocityDamping = 1;
    bool ignoreEffectors = false;
    bool collectableByPlayer = false;
    float minLength = -1;
    float maxLength = -1;
    bool removeWhenVelocityReachesThreshold = false;
    float customVelocityThreshold = -1;
    bool removeWhenAlphaReachesThreshold = false;
    float customAlphaThreshold = -1;
    bool ignoreInitialEffectorTime = false;
};

}  // namespace Invaders

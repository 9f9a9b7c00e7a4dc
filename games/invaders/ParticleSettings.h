#pragma once
// The settings record of one particle: how it moves, stretches, fades, what it does at the
// view's edge and whether the ship can collect it. Copied into each particle at creation.
#include <optional>

#include "engine/Math.h"

namespace Invaders {

enum class WrapAroundType {
    /// Leaving the view kills it.
    None = 0,
    /// It comes back in at the opposite edge.
    WrapAround = 1,
    /// It bounces back into the view.
    Constrain = 2,
};

struct ParticleSettings {
    /// Current velocity, world units per 1/50 s.
    engine::Vec2 velocity;
    WrapAroundType wrapAroundType = WrapAroundType::None;
    /// The streak's full length.
    float lengthMultiplier = 1;
    /// Multiplies the velocity every frame.
    float velocityDampModifier = 1;
    /// Force fields leave it alone.
    bool ignoreEffectors = false;
    /// The ship collects it for a point.
    bool canBeCollectedByPlayer = false;
    std::optional<float> minLengthClamp;
    std::optional<float> maxLengthClamp;
    /// Die (rather than only stop) once slower than the velocity threshold.
    bool removeWhenVelocityReachesThreshold = false;
    std::optional<float> customVelocityThreshold;
    /// Die (rather than only stop) once fainter than the alpha threshold.
    bool removeWhenAlphaReachesThreshold = false;
    std::optional<float> customAlphaThreshold;
    /// Force fields act from the first frame instead of after a short grace time.
    bool ignoreInitialEffectorTime = false;
};

}  // namespace Invaders

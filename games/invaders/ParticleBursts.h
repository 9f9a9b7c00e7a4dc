#pragma once
// The two-hue particle bursts that the manager's bonus, the ship's explosion and the shield's
// end share: colours between two random hues (saturation 0.5, value 1), random directions,
// a life of 200 to 320 particle frames, damping 0.94 and a maximum length of 1.5.
#include "engine/Math.h"

namespace Invaders {

struct HueBurst {
    /// Particles to create; nothing for 0 or less.
    int count = 0;
    /// Fixed speed in world units per particle frame; below 0: (1 - 1 / U[2, 3]) * 12 * 0.02.
    float speed = -1;
    float lengthMultiplier = 40;
    bool collectableByPlayer = true;
};

/// Creates the burst at `position`.
void SpawnHueBurst(engine::Vec3 position, const HueBurst& burst);

}  // namespace Invaders

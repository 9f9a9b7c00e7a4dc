#pragma once
// The burst of collectable sparks a power-up gives when it is picked up.
#include "engine/Math.h"

namespace Invaders {

class PowerUpParticleExplosion {
  public:
    /// `numOfParticles` collectable two-hue sparks at `position` (the colour is not used).
    void Spawn(engine::Vec2 position, int numOfParticles, engine::Color particleColour);
};

}  // namespace Invaders

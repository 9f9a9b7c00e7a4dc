#pragma once
// One live particle of the particle system: a coloured streak that drifts, slows and fades.
#include "engine/Math.h"
#include "games/invaders/ParticleSettings.h"

namespace Invaders {

class Particle {
  public:
    engine::Vec3 position;
    engine::Color colour;
    /// Lifetime in frames at 60 a second.
    float duration = 0;
    float age = 0;
    engine::Vec2 scale{1, 1};
    ParticleSettings state;
    /// The ship collects it when it comes within reach.
    bool collectableByPlayer = false;
    /// Force fields leave it alone.
    bool ignoreEffectors = false;
    bool paused = false;
    bool alive = false;
    /// The streak's heading, kept when the particle comes to rest.
    engine::Vec2 heading{0, 1};

    void Pause() { paused = true; }
    void Resume() { paused = false; }
    /// 1 for most of its life, fading to 0 over the last quarter.
    float alpha() const {
        return duration <= 0 ? 0 : engine::Mathf::Clamp01(4 * (1 - age / duration));
    }
};

}  // namespace Invaders

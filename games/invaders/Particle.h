#pragma once
// One live particle of the particle system: a coloured streak that drifts, slows and fades.
#include <algorithm>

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
    /// Fades over the last quarter of its life, and as it comes to rest.
    float alpha() const {
        if (duration <= 0) return 0;
        return engine::Mathf::Clamp01(
            std::min(4 * (1 - age / duration), SPEED_FADE * state.velocity.magnitude()));
    }
    /// Speed (world units per 1/50 s) times this is the alpha of a slowing particle.
    static constexpr float SPEED_FADE = 2000;
};

}  // namespace Invaders

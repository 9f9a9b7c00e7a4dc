/*
 * Recomputes the scale from the remembered start value and the clock each frame, so rounding
 * errors do not build up.
 */
#include "games/invaders/ParticlePulse.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace Invaders {
using namespace engine;

// An initial 1 swings between 0.9 and 1.1.
float ParticlePulse::ScaleAt(float initial, double seconds) {
    return initial + AMPLITUDE * static_cast<float>(std::sin(RATE * seconds));
}

void ParticlePulse::Awake() { m_InitialScale = transform().localScale().x; }

void ParticlePulse::Update() {
    const float s = ScaleAt(m_InitialScale, Time::realtimeSinceStartup());
    transform().SetLocalScale({s, s, s});
}

}  // namespace Invaders

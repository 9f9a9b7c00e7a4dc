/*
 * Draws two hues on a six-part colour wheel, then gives each particle its own blend of them, its
 * own direction and its own life before handing it to ParticleFactory. One settings record serves
 * the whole burst; only its velocity changes between particles.
 */
#include "games/invaders/ParticleBursts.h"

#include <cmath>

#include "engine/Random.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/ParticleFactory.h"

namespace Invaders {
using namespace engine;

void SpawnHueBurst(Vec3 position, const HueBurst& burst) {
    if (burst.count <= 0) return;
    const float h1 = Random::Range(0.0f, 6.0f);
    // Wraps the second hue back into the wheel: 5.5 plus 1.5 gives 7, which becomes 1.
    const float h2 = std::fmod(h1 + Random::Range(0.0f, 2.0f), 6.0f);
    const Color a = HsvSixths(h1, 0.5f, 1), b = HsvSixths(h2, 0.5f, 1);
    ParticleSettings s;
    s.lengthMultiplier = burst.lengthMultiplier;
    s.velocityDampModifier = 0.94f;
    s.ignoreEffectors = false;
    s.canBeCollectedByPlayer = burst.collectableByPlayer;
    s.maxLengthClamp = 1.5f;
    s.removeWhenAlphaReachesThreshold = true;
    for (int i = 0; i < burst.count; ++i) {
        // A draw of 2.5 gives 0.6 * 12 * 0.02 = 0.144.
        const float speed =
            burst.speed >= 0 ? burst.speed : (1 - 1 / Random::Range(2.0f, 3.0f)) * 12 * 0.02f;
        const float angle = Random::Range(0.0f, 2 * Mathf::PI);
        s.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        const float t = Random::value();
        const Color c{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
        ParticleFactory::CreateParticle(position, c, Random::Range(200.0f, 320.0f), {1, 1}, s);
    }
}

}  // namespace Invaders

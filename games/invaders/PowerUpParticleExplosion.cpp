/*
 * Passes a pick-up burst on to GameManager's bonus particles, keeping position and count and
 * dropping the colour.
 */
#include "games/invaders/PowerUpParticleExplosion.h"

#include "games/invaders/GameManager.h"

namespace Invaders {

void PowerUpParticleExplosion::Spawn(engine::Vec2 position, int numOfParticles, engine::Color) {
    GameManager::SpawnBonusParticles(position, numOfParticles);
}

}  // namespace Invaders

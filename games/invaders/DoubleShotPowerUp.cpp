/*
 * Starts timed double shooting on the ship's main gun.
 */
#include "games/invaders/DoubleShotPowerUp.h"

#include "games/invaders/PlayerShoot.h"

namespace Invaders {

void DoubleShotPowerUp::Apply(engine::Transform& player) {
    // The reference is static, so all these power-ups share one lookup until it becomes empty.
    if (!PLAYER_SHOOT) PLAYER_SHOOT = FindMainGun(player);
    if (PLAYER_SHOOT) PLAYER_SHOOT->DoubleShootingForSeconds(secPowerUp);
}

}  // namespace Invaders

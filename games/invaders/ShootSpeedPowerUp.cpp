/*
 * The gun is looked up on first use and kept in a static reference shared by all instances, then
 * sought again once that is empty.
 */
#include "games/invaders/ShootSpeedPowerUp.h"

#include "games/invaders/PlayerShoot.h"

namespace Invaders {

void ShootSpeedPowerUp::Apply(engine::Transform& player) {
    if (!PLAYER_SHOOT) PLAYER_SHOOT = FindMainGun(player);
    if (PLAYER_SHOOT)
        PLAYER_SHOOT->DecrementSecBetweenShotsForSeconds(secsBetweenShotDecrement, secSpeedIncrease);
}

}  // namespace Invaders

/*
 * Asks the PlayerController beside the given transform for a timed speed increase, and does
 * nothing where there is none.
 */
#include "games/invaders/SpeedBoostPowerUp.h"

#include "engine/GameObject.h"
#include "games/invaders/PlayerController.h"

namespace Invaders {

void SpeedBoostPowerUp::Apply(engine::Transform& player) {
    if (auto* c = player.gameObject().GetComponent<PlayerController>())
        c->IncrementSpeedForSeconds(speedIncrease, secSpeedIncrease);
}

}  // namespace Invaders

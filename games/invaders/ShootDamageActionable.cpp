/*
 * Each purchase calls IncrementDamage with 1 on the assigned gun, if there is one.
 */
#include "games/invaders/ShootDamageActionable.h"

#include "engine/Engine.h"
#include "games/invaders/PlayerShoot.h"

namespace Invaders {
using namespace engine;

void ShootDamageActionable::Apply() {
    if (playerShoot) playerShoot->IncrementDamage(1);
}

}  // namespace Invaders

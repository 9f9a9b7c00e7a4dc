/*
 * Passes the purchase on to the assigned gun, or does nothing without one.
 */
#include "games/invaders/ExtraShotActionable.h"

#include "engine/Engine.h"
#include "games/invaders/PlayerShoot.h"

namespace Invaders {
using namespace engine;

void ExtraShotActionable::Apply() {
    if (playerShoot) playerShoot->IncrementShotBurst(1);
}

}  // namespace Invaders

/*
 * Looks up a leg's heading, wrapping the index round the loop.
 */
#include "games/invaders/CornerWalk.h"

#include "games/invaders/YMovementOscillation.h"

namespace Invaders {
using namespace engine;

Vec2 CornerWalk::Direction(const std::vector<MovementDirection>& directions, int index) {
    // Keeps the modulo below from dividing by zero.
    if (directions.empty()) return {};
    return DirectionVector(directions[static_cast<size_t>(index) % directions.size()]);
}

}  // namespace Invaders

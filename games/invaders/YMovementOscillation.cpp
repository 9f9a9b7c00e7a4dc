/*
 * Computes positions without moving the owner; a caller that writes the result back every frame
 * lets the sine offsets add up.
 */
#include "games/invaders/YMovementOscillation.h"

#include <cmath>

#include "engine/Transform.h"

namespace Invaders {
using namespace engine;

Vec3 YMovementOscillationImpl::GetOscillation() {
    const Vec3 p = m_Owner->position();
    // With scale 0.01 at x 0.785, sin(1.57) is about 1, so the height grows by 0.01 plus
    // m_YOffset.
    return {p.x, p.y + m_Scale * std::sin(2 * p.x) + m_YOffset, 0};
}

Vec3 YIdleOscillation::GetOscillation() {
    return m_Owner->position();
}

Vec2 DirectionVector(MovementDirection d) {
    switch (d) {
        case MovementDirection::Up:
            return {0, 1};
        case MovementDirection::Left:
            return {-1, 0};
        case MovementDirection::Down:
            return {0, -1};
        case MovementDirection::Right:
            return {1, 0};
    }
    return {};
}

}  // namespace Invaders

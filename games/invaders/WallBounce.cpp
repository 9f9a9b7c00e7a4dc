/*
 * Picks random headings and mirrors a heading at a wall hit by a ray, keeping no state between
 * calls.
 */
#include "games/invaders/WallBounce.h"

#include "engine/Random.h"
#include "engine/physics/Physics2D.h"

namespace Invaders {
using namespace engine;

Vec2 RandomFlightDirection(float minComponent) {
    auto component = [minComponent] {
        const float v = Random::Range(minComponent, 1.0f);
        return Random::value() >= 0.5f ? -v : v;
    };
    const float x = component();
    return {x, component()};
}

Vec2 BounceOffWall(Vec2 origin, Vec2 direction, float rayLength, int hitMask) {
    const RaycastHit2D hit = Physics2D::Raycast(origin, direction, rayLength, hitMask);
    if (!hit) return direction;
    const Vec2 in = hit.point - origin;
    // With in (1, -1) and normal (0, 1) the dot product is -1, giving (1, 1) before normalising.
    const Vec2 reflected = (in - hit.normal * (2 * Vec2::Dot(in, hit.normal))).normalized();
    // The vector is zero when the ray's origin is itself the hit point.
    return reflected.sqrMagnitude() > 0 ? reflected : direction;
}

}  // namespace Invaders

/*
 * Keeps no state of its own: heading, speed, stop and wrap flag come from the caller on each call,
 * and only the transform and the flag are changed.
 */
#include "games/invaders/SidewaysDash.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace Invaders {
using namespace engine;

Vec2 SidewaysDash::Direction(MovementDirection heading) {
    if (heading == MovementDirection::Left) return {-1, 0};
    if (heading == MovementDirection::Right) return {1, 0};
    return {};
}

bool SidewaysDash::Frame(Transform& t, MovementDirection heading, Vec2 moveDir, float moveSpeed,
                         float xStop, bool& wrapAroundRequired) {
    const Vec2 d = moveDir * (moveSpeed * Time::deltaTime());
    Vec3 p = t.position() + Vec3(d.x, d.y, 0);
    const bool left = heading == MovementDirection::Left;
    // A wrap drops the overshoot: heading Right, 3.25 becomes -3.2.
    if (left && p.x < -WRAP_X) {
        p = {WRAP_X, p.y, 0};
        wrapAroundRequired = false;
    } else if (!left && p.x > WRAP_X) {
        p = {-WRAP_X, p.y, 0};
        wrapAroundRequired = false;
    }
    t.SetPosition(p);
    // Tests the position after any wrap and ignores the flag: heading Left with xStop 1, x = 0.9
    // returns true even while wrapAroundRequired is still set.
    return left ? p.x <= xStop : p.x >= xStop;
}

}  // namespace Invaders

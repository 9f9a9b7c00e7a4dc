#pragma once
// The dash of the movers that cross the screen sideways and wrap around it (the dashing enemy
// and the dashing boss part). Once a crossing each stops at a point of its own: the enemy to
// turn out, fire and turn back, the part to fire and stand still a while.
#include "engine/Math.h"
#include "games/invaders/Invaders.h"

namespace engine {
class Transform;
}

namespace Invaders {

class SidewaysDash {
  public:
    /// World x beyond which a dash comes back on the other side (the game's fixed camera).
    static constexpr float WRAP_X = 3.2f;

    /// The move vector of a heading: Left (-1, 0), Right (1, 0); any other stands still.
    static engine::Vec2 Direction(MovementDirection heading);

    /// One frame of the dash: `t` moves by `moveDir` × `moveSpeed` × the frame time and wraps
    /// (heading Left: x below -WRAP_X becomes WRAP_X; any other heading: x above WRAP_X
    /// becomes -WRAP_X; y kept, z = 0); a wrap clears `wrapAroundRequired`. Returns whether
    /// `t` is at or past the stop `xStop` (heading Left: x ≤ xStop; otherwise x ≥ xStop).
    static bool Frame(engine::Transform& t, MovementDirection heading, engine::Vec2 moveDir,
                      float moveSpeed, float xStop, bool& wrapAroundRequired);
};

}  // namespace Invaders

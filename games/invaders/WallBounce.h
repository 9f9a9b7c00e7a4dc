#pragma once
// The straight flight of the bouncing boss parts: a random starting heading, and the turn off
// the walls ("BoundsCollider") around the play area.
#include "engine/Math.h"

namespace Invaders {

/// Two components, each uniform in [minComponent, 1] and negated with probability one half
/// (not normalised).
engine::Vec2 RandomFlightDirection(float minComponent);
/// The heading after touching a wall: a ray from `origin` along `direction`, `rayLength` long,
/// against `hitMask`; on a hit the vector to the hit point reflected about its normal and
/// normalised. No hit, or a degenerate one, keeps `direction`.
engine::Vec2 BounceOffWall(engine::Vec2 origin, engine::Vec2 direction, float rayLength,
                           int hitMask);

}  // namespace Invaders

#pragma once
// An axis-aligned box in world space, as a collider reports its extent.
#include "engine/Math.h"

namespace engine {

struct Bounds {
    Vec3 center;  // metres, world space (z is the object's z)
    Vec3 size;    // metres, full width and height (z is 0 for 2D shapes)

    /// Half the size.
    Vec3 extents() const { return size * 0.5f; }
    /// The lowest corner (center - extents).
    Vec3 min() const { return center - extents(); }
    /// The highest corner (center + extents).
    Vec3 max() const { return center + extents(); }
    /// Whether a point lies inside or on the box in x and y.
    bool Contains(Vec2 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

}  // namespace engine

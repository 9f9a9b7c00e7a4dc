/*
 * Hands the base an unscaled circle in local space, plus the three numbers that define it.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

Collider2D::LocalShape CircleCollider2D::Shape() const {
    LocalShape s;
    s.circle = true;
    s.center = offset;
    s.radius = radius;
    return s;
}

void CircleCollider2D::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {offset.x, offset.y, radius});
}

}  // namespace engine

/*
 * Supplies the outline as a local shape with the offset already added, and a key made of the
 * offset and raw points.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace engine {

Collider2D::LocalShape PolygonCollider2D::Shape() const {
    LocalShape s;
    s.points.reserve(points.size());
    for (Vec2 p : points) s.points.push_back(p + offset);
    return s;
}

void PolygonCollider2D::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {offset.x, offset.y});
    for (Vec2 p : points) out.insert(out.end(), {p.x, p.y});
}

}  // namespace engine

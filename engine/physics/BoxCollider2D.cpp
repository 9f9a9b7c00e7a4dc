/*
 * Describes the rectangle as four unscaled corners around offset, and lists the numbers that
 * define it.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

Collider2D::LocalShape BoxCollider2D::Shape() const {
    LocalShape s;
    const Vec2 h = size * 0.5f;
    // Size {2, 1} at offset {0, 0} gives corners from {-1, -0.5} to {1, 0.5}, counter-clockwise.
    s.points = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                offset + Vec2{-h.x, h.y}};
    return s;
}

void BoxCollider2D::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {offset.x, offset.y, size.x, size.y});
}

}  // namespace engine

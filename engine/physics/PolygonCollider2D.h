#pragma once
// A polygon collider from an outline of points (convex or not; at least three, not all on a
// line). Outlines with more than 8 points, or concave ones, are split into triangles.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
  public:
    /// Metres in the object's local space, before scale and relative to `offset`.
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  protected:
    LocalShape Shape() const override;
    void ShapeKey(std::vector<float>& out) const override;
};

}  // namespace engine

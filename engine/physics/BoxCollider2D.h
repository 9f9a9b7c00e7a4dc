#pragma once
// A rectangle collider, axis-aligned in its object's local space.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};  // metres, full width and height before the transform's scale

  protected:
    LocalShape Shape() const override;
    void ShapeKey(std::vector<float>& out) const override;
};

}  // namespace engine

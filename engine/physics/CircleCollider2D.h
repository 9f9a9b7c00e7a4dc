#pragma once
// A circle collider. Under non-uniform scale the radius follows the larger axis.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;  // metres, before the transform's scale

  protected:
    LocalShape Shape() const override;
    void ShapeKey(std::vector<float>& out) const override;
};

}  // namespace engine

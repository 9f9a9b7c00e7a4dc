#pragma once
// Drifts an obstacle to the left by a fixed step each physics step and removes it once it has
// left the play area.
#include "engine/Component.h"

namespace flappy {

class ObjectMoveFlappy : public engine::Component {
  public:
    /// At or left of this x (world units) the obstacle is destroyed.
    static constexpr float kRemoveX = -7.5f;

    /// World units moved left per physics step.
    float xSpeed = 0.05f;

    void FixedUpdate() override;
};

}  // namespace flappy

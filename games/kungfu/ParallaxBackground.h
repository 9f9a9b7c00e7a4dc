#pragma once
// A backdrop layer that follows the camera by a fraction of its movement and jumps back to
// the camera once it has fallen a whole sprite width behind (or ahead).
#include "engine/Component.h"
#include "engine/Math.h"

namespace kungfu {

class ParallaxBackground : public engine::Component {
  public:
    /// Share of the camera's movement that the layer follows (0: fixed to the world, 1: fixed
    /// to the view).
    float parallaxEffectMultiplier = 0.5f;

    engine::Vec3 _lastCameraPosition{};
    /// Width of the layer's sprite in world units.
    float _textureUnitSizeX = 0;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace kungfu

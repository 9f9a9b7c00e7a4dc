#pragma once
// Clips the children of its object to the shape of the Image on the same object: to the
// sprite's alpha (an oval face frame) when that Image has a sprite and alphaMask is on, else
// to the rect. Public fields.
#include <memory>

#include "engine/Component.h"

namespace engine {

class RenderTexture;
class Texture;

class Mask : public Component {
  public:
    /// Draw the mask's own Image (under the children) or only use it as a shape.
    bool showMaskGraphic = true;
    /// Use the sprite's alpha; false clips to the rect (cheaper).
    bool alphaMask = true;

    // Scratch targets of the canvas drawing, reused while the size stays (not for game code).
    std::shared_ptr<RenderTexture> m_layer;
    std::shared_ptr<Texture> m_composite;
};

}  // namespace engine

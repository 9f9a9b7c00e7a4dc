#pragma once
// One parallax layer of the flappy backdrop: its tiles (the children of its object, laid side
// by side every `tileWidth`) drift left at `speed` and wrap round, so the strip never ends.
#include "engine/Component.h"

namespace flappy {

class ScrollLayerFlappy : public engine::Component {
  public:
    /// World units per second to the left.
    float speed = 0.5f;
    /// Width of one tile, world units.
    float tileWidth = 16.0f;

    void FixedUpdate() override;
};

}  // namespace flappy

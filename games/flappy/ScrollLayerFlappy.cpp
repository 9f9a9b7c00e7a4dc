#include "games/flappy/ScrollLayerFlappy.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace flappy {

void ScrollLayerFlappy::FixedUpdate() {
    const int count = transform().childCount();
    if (count == 0 || tileWidth <= 0) return;
    const float step = speed * engine::Time::fixedDeltaTime();
    const float span = tileWidth * static_cast<float>(count);
    for (engine::Transform* tile : transform().children()) {
        engine::Vec3 p = tile->localPosition();
        p.x -= step;
        // A tile wholly off the left edge moves to the right end of the strip.
        if (p.x <= -tileWidth) p.x += span;
        tile->SetLocalPosition(p);
    }
}

}  // namespace flappy

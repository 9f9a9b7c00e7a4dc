#pragma once
// Walks one character across the street: each frame its local x changes by `speed`, to the
// right or to the left. The speed is per frame, so it relies on the fixed 60 frames a second.
#include "engine/Component.h"
#include "engine/Math.h"

namespace counter {

class ObjectMoveCounter : public engine::Component {
  public:
    /// World units per frame, set by the manager at the spawn.
    float speed = 0;
    /// Set by the manager: walks right (true) or left (false).
    bool moveLeftToRight = true;
    /// Kept for the scene's sake; zero at start.
    engine::Vec3 movePosition{};
    /// Not used.
    float limit = 0;

    void Update() override;
};

}  // namespace counter

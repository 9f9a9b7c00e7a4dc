#pragma once
// Moves a falling item down each physics step until it is caught; removes it once it is below
// the screen, or 5 seconds after it was caught.
#include "engine/Component.h"

namespace chef {

class ObjectMove : public engine::Component {
  public:
    /// World units fallen per physics step.
    static constexpr float kStepFall = 0.05f;
    /// Items at or below this height (world units) are removed.
    static constexpr float kRemoveHeight = -4.5f;
    /// Seconds a caught item stays on the dish.
    static constexpr float kCaughtSeconds = 5.0f;

    /// The item has been caught: it no longer falls.
    bool stopMove = false;
    /// Seconds since it was caught.
    float lastTime = 0;

    void FixedUpdate() override;
    void Update() override;
};

}  // namespace chef

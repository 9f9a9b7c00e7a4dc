#pragma once
// The flappy game screen: a landscape main camera (aspect 1.6), a display that never sleeps,
// normal time, and the back key quitting the app.
#include "engine/Component.h"

namespace flappy {

class CameraAspectFlappy : public engine::Component {
  public:
    /// Width over height of the game's view.
    static constexpr float kAspect = 1.6f;

    void Start() override;
    /// After all per-frame work: the back key quits.
    void LateUpdate() override;
};

}  // namespace flappy

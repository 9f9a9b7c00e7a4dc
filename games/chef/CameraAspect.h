#pragma once
// Keeps the screen awake and time at normal speed in its scene; the back key quits the app.
#include "engine/Component.h"

namespace chef {

class CameraAspect : public engine::Component {
  public:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace chef

#pragma once
// A jet flame that flashes: each time its object is shown it stays for 0.3 s, then hides
// itself at the next physics step.
#include "engine/Component.h"

namespace flappy {

class FireFlappy : public engine::Component {
  public:
    /// Seconds a flame stays after being shown.
    static constexpr float kFlashSeconds = 0.3f;

    /// Game time (seconds) after which the flame hides itself.
    float hideTime = 0;

    void OnEnable() override;
    void FixedUpdate() override;
};

}  // namespace flappy

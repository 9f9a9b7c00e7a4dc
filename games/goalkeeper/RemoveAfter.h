#pragma once
// Destroys its object `lifeTime` seconds after it starts (the kick markers carry it).
#include "engine/Component.h"

namespace goalkeeper {

class RemoveAfter : public engine::Component {
  public:
    /// Seconds from start to destruction.
    float lifeTime = 1.0f;

    void Start() override;
};

}  // namespace goalkeeper

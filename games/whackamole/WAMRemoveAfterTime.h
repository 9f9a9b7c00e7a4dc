#pragma once
// Destroys its object a while after its start (popups, debris).
#include "engine/Component.h"

namespace whackamole {

class WAMRemoveAfterTime : public engine::Component {
  public:
    /// Seconds from start to removal.
    float removeAfterTime = 0.1f;

    void Start() override;
};

}  // namespace whackamole

#pragma once
// Puts an effect's renderers on the "particles" sorting layer, in front of the fighters.
#include "engine/Component.h"

namespace kungfu {

class ParticleComp : public engine::Component {
  public:
    static constexpr const char* kLayer = "particles";
    static constexpr int kOrder = 2;

    void Start() override;
};

}  // namespace kungfu

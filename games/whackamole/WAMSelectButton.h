#pragma once
// Makes a control the screen's selected one whenever this object is enabled (for keys and
// pads).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace whackamole {

class WAMSelectButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> selectedButton;

    void OnEnable() override;
};

}  // namespace whackamole

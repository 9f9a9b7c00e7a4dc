#pragma once
// The phone's back key (Esc on the desktop): goes to a parent scene, or quits.
#include <string>

#include "engine/Component.h"

namespace shell {

class BackAndroid : public engine::Component {
  public:
    /// The scene to go back to, or "Quit".
    std::string ParentLeveleName;

    void Update() override;
};

}  // namespace shell

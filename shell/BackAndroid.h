#pragma once
// The phone's back key (Esc on the desktop): goes to a parent scene, or quits.
#include <functional>
#include <string>

#include "engine/Component.h"

namespace shell {

class BackAndroid : public engine::Component {
  public:
    /// The scene to go back to, or "Quit".
    std::string ParentLeveleName;
    /// Asked first when the back key is pressed (set by the scene, may be empty): returning
    /// true means the press was used on the scene itself (an open panel was closed, say) and
    /// nothing else happens.
    std::function<bool()> TakeBackFirst;

    void Update() override;
};

}  // namespace shell

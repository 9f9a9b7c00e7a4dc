#pragma once
// An item counter of the HUD ("x2"): the spare ships, or the bombs.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace Invaders {

class PlayerItemUI : public engine::Component {
  public:
    engine::Ref<engine::Text> livesText;
    static constexpr const char* PRE_TEXT = "x";

    /// Shows "x" followed by `count`.
    void SetItemCount(int count);
};

}  // namespace Invaders

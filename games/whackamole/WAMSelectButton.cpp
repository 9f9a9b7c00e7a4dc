/*
 * Hands its button to the current event system, if any, on enable.
 */
#include "games/whackamole/WAMSelectButton.h"

#include "engine/ui/EventSystem.h"

namespace whackamole {

void WAMSelectButton::OnEnable() {
    if (auto* events = engine::EventSystem::current())
        events->SetSelectedGameObject(selectedButton.get());
}

}  // namespace whackamole

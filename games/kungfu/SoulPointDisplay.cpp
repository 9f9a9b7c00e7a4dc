/*
 * Keeps the running soul total and rewrites the text after a change.
 */
#include "games/kungfu/SoulPointDisplay.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace kungfu {

void SoulPointDisplay::Awake() {
    _soulText = GetComponent<engine::Text>();
    UpdateDisplay();
}

void SoulPointDisplay::AddSouls(int amount) {
    _souls += amount;
    UpdateDisplay();
}

void SoulPointDisplay::UpdateDisplay() {
    // The total still counts when the object has no text.
    if (_soulText) _soulText->text = std::to_string(_souls);
}

}  // namespace kungfu

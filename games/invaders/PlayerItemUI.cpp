/*
 * Writes the prefixed count into the text, or does nothing without one.
 */
#include "games/invaders/PlayerItemUI.h"

#include <string>

#include "engine/ui/Text.h"

namespace Invaders {

void PlayerItemUI::SetItemCount(int count) {
    if (livesText) livesText->text = PRE_TEXT + std::to_string(count);
}

}  // namespace Invaders

/*
 * Handles the clicks on one character tile: a click changes the shared save record, writes it to
 * disk at once, then brings the menu and the tile in line. A failed write only raises a toast, and
 * the tile still follows the record in memory. Without a MenuController the tile updates itself
 * alone.
 */
#include "characters/PlayerMenuItem.h"

#include "characters/DataService.h"
#include "characters/PlayerMenuController.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/GameSettings.h"
#include "shell/Toast.h"

namespace characters {

// Taken as soon as the tile exists: the menu sets up a tile right after making it.
void PlayerMenuItem::Awake() {
    menuItem = &gameObject();
}

void PlayerMenuItem::ClickSetPlayerButton() {
    DataService& store = DataService::Instance();
    store.SaveData().DefaultCharacterId = PlayerId;
    if (!store.WriteSaveData(shell::GameSettings::SAVE_DATA_FILE_PATH))
        shell::Toast::Show(kNotSavedMessage);
    // Must come before the two calls below: the menu resets every tile, this one included, and
    // would undo the mark.
    if (MenuController) MenuController->ResetAllDefaultStatus();
    ShowSelectButton(false);
    ShowSelectedIcon(true);
}

void PlayerMenuItem::ClickRemoveButton() {
    engine::Debug::Log("remove " + PlayerId);
    DataService& store = DataService::Instance();
    store.SaveData().RemovePlayer(PlayerId);
    if (!store.WriteSaveData(shell::GameSettings::SAVE_DATA_FILE_PATH))
        shell::Toast::Show(kNotSavedMessage);
    // Runs after the record has dropped the character, since the menu shows the default as it now
    // stands, and before Destroy, while the tile can still be passed.
    if (MenuController) MenuController->RemovePlayer(menuItem.get());
    if (menuItem) engine::Destroy(menuItem.get());
}

void PlayerMenuItem::ShowSelectedIcon(bool show) {
    if (SelectedIcon) SelectedIcon->SetActive(show);
}

void PlayerMenuItem::ShowSelectButton(bool show) {
    if (SelectPlayerButton) SelectPlayerButton->gameObject().SetActive(show);
}

void PlayerMenuItem::HideRemoveButton() {
    if (CloseButton) CloseButton->gameObject().SetActive(false);
}

void PlayerMenuItem::ButtonPlayerText(const std::string& text) {
    if (SetPlayerButtonText) SetPlayerButtonText->text = text;
}

void PlayerMenuItem::ResetItem() {
    ShowSelectedIcon(false);
    ShowSelectButton(true);
}

}  // namespace characters

#pragma once
// One tile of the character menu: the face, a mark on the default character's tile, a
// set-as-default button and a delete button.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace characters {

class PlayerMenuController;

class PlayerMenuItem : public engine::Component {
  public:
    /// Told (a toast) when the save file cannot be written after a change on the tile; the
    /// change holds for this run.
    static constexpr const char* kNotSavedMessage =
        "Couldn't save the change: the data folder is full or read-only.";
    /// The character's id (set by the menu).
    std::string PlayerId;
    /// The menu that made the tile (set by the menu).
    engine::Ref<PlayerMenuController> MenuController;
    engine::Ref<engine::Button> CloseButton;
    /// The mark shown on the default character's tile.
    engine::Ref<engine::GameObject> SelectedIcon;
    engine::Ref<engine::Button> SelectPlayerButton;
    engine::Ref<engine::Text> SetPlayerButtonText;
    /// Where the face is shown.
    engine::Ref<engine::Image> FaceImage;
    /// The tile's own object (taken at start).
    engine::Ref<engine::GameObject> menuItem;

    void Awake() override;

    /// Makes this character the default, writes the save file and marks this tile alone.
    void ClickSetPlayerButton();
    /// Removes the character (and its face file), writes the save file, drops the tile.
    void ClickRemoveButton();
    void ShowSelectedIcon(bool show);
    void ShowSelectButton(bool show);
    void HideRemoveButton();
    void ButtonPlayerText(const std::string& text);
    /// Hides the mark and shows the set-as-default button.
    void ResetItem();
};

}  // namespace characters

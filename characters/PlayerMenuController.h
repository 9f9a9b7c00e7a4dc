#pragma once
// The character menu: a scrolling row of face tiles (PlayerMenuItem), one per saved
// character, built once when the menu starts. One menu serves three places, told apart by
// SelectedType: right after creating a character ("PlayersScene"), the home screen's panel
// and a game's character panel (no deleting there).
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine
namespace shell {
class TitleController;
}

namespace characters {

enum class SelectType { AfterAdding = 0, FromHome = 1, Ingame = 2 };

class PlayerMenuController : public engine::Component {
  public:
    /// Name of the tile template registered with the engine.
    static constexpr const char* kTileTemplate = "PlayerMenuItem";
    /// Tile size and gap in canvas units.
    static constexpr float kTileWidth = 400, kTileHeight = 560, kTileGap = 40;

    /// The parent of the tiles (its RectTransform is widened to hold them).
    engine::Ref<engine::GameObject> ScrollContent;
    /// The tile template (carries a PlayerMenuItem).
    std::string PlayerMenuPrefab = kTileTemplate;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> InfoText;
    /// The tiles made by this menu, in creation order.
    std::vector<engine::Ref<engine::GameObject>> PlayerItems;
    SelectType SelectedType = SelectType::AfterAdding;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> SelectSound;
    std::shared_ptr<const engine::AudioClip> RemoveSound;
    /// The home screen controller, when the menu sits on the home screen (its click sound).
    engine::Ref<shell::TitleController> titleController;

    void Start() override;

    /// A tile for every character, in save order; the limit message at more than 4.
    void GetPlayers();
    /// The picture on the tile of a character whose face file cannot be loaded.
    static constexpr const char* kMissingFaceAsset = "ui/face_missing.svg";
    /// A tile for one character; a face that cannot be loaded gets the log line and the
    /// stand-in picture (kMissingFaceAsset), so the character can still be deleted.
    void AddPlayerItem(const std::string& imageFile, const std::string& playerId, bool isDefault);
    /// Plays the select sound; every tile loses its mark and shows its set-as-default button.
    void ResetAllDefaultStatus();
    /// Plays the remove sound and forgets the tile (the tile destroys itself); the other
    /// tiles show the default as it now is, the information line and the home screen's
    /// first-face hint follow the new number of characters.
    void RemovePlayer(engine::GameObject* go);
    /// Close button: home, or hide the panel (refreshing the home screen's face).
    void CloseButtonClicked();
    /// Shows the menu's own object.
    void SelectPlayersClicked();

  private:
    void LayoutTiles();
    /// The mode's information line, or the limit message at more than 4 characters.
    void UpdateInfoText();
    /// The mark on the default character's tile only; the others show their button.
    void ShowDefaultMarks();
};

}  // namespace characters

/*
 * Shows the saved characters as a row of tiles and keeps the tiles in step with the save data.
 * Start builds a tile per character from the prefab, and each tile gets a pointer back to this
 * controller. After a removal the row, the default marks and the info line are worked out again
 * from PlayerItems and the save data. SelectedType decides the wording, whether tiles can be
 * removed and what closing does.
 */
#include "characters/PlayerMenuController.h"

#include "characters/DataService.h"
#include "characters/InGameCustomSpriteController.h"
#include "characters/PlayerMenuItem.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/TitleController.h"

namespace characters {

void PlayerMenuController::Start() {
    const bool ingame = SelectedType == SelectType::Ingame;
    if (TitleText) TitleText->text = ingame ? "Select character" : "My Characters";
    GetPlayers();
}

void PlayerMenuController::GetPlayers() {
    // A copy: building tiles must not depend on the record staying put meanwhile.
    const std::vector<PlayerCharacter> players = DataService::Instance().SaveData().AllPlayers;
    for (const PlayerCharacter& p : players)
        AddPlayerItem(p.ImageFilePath, p.PlayerId, p.isDefaultChar);
    UpdateInfoText();
}

void PlayerMenuController::UpdateInfoText() {
    if (!InfoText) return;
    if (SelectedType == SelectType::Ingame) {
        InfoText->text = "Select a character";
        return;
    }
    // Counts saved characters, not tiles; the wording changes at the fifth.
    const size_t count = DataService::Instance().SaveData().AllPlayers.size();
    InfoText->text = count > 4 ? "You have created the maximum number of characters, delete some "
                                 "if you'd like to add more."
                               : "You can add up to 5 characters";
}

void PlayerMenuController::AddPlayerItem(const std::string& imageFile, const std::string& playerId,
                                         bool /*isDefault*/) {
    // GetSprite logs "Couldn't load texture from" for a face it cannot load. Such a character
    // still counts toward the limit, so it gets a tile with the stand-in face: the player sees
    // it and can delete it.
    engine::SpritePtr face = InGameCustomSpriteController::GetSprite(imageFile);
    if (!face) {
        // For an empty path GetSprite logs only "Path is empty", so the usual message is added
        // here; for other paths it has already been logged.
        if (imageFile.empty()) engine::Debug::Log("Couldn't load texture from " + imageFile);
        face = engine::Sprite::Load(kMissingFaceAsset, 100, 0, 1);
    }
    // Without a scroll content the tiles go directly under this object.
    engine::Transform* parent = ScrollContent ? &ScrollContent->transform() : &transform();
    engine::GameObject* tile = engine::Instantiate(PlayerMenuPrefab, {}, {}, parent);
    if (!tile) return;
    auto* item = tile->GetComponent<PlayerMenuItem>();
    if (!item) {
        engine::Debug::Log("The tile template has no PlayerMenuItem");
        // A tile that cannot be filled in is destroyed before it joins PlayerItems, so it takes no
        // room in the row.
        engine::Destroy(tile);
        return;
    }
    if (item->FaceImage) item->FaceImage->sprite = face;
    PlayerItems.push_back(tile);
    item->PlayerId = playerId;
    item->MenuController = this;
    // The default is decided by the id in the save data, not by the record's own flag, which is
    // why that parameter is unused. The default tile shows the icon and the others the select
    // button, never both.
    const bool isTheDefault = DataService::Instance().SaveData().DefaultCharacterId == playerId;
    item->ShowSelectedIcon(isTheDefault);
    item->ShowSelectButton(!isTheDefault);
    if (SelectedType == SelectType::Ingame) {
        item->HideRemoveButton();
        item->ButtonPlayerText("Select Character");
    } else {
        item->ButtonPlayerText("Set as Default Character");
    }
    LayoutTiles();
}

// Resets the look of every tile; the stored default is not changed here.
void PlayerMenuController::ResetAllDefaultStatus() {
    if (audioSource && SelectSound) audioSource->PlayOneShot(SelectSound);
    for (auto& t : PlayerItems)
        if (t)
            if (auto* item = t->GetComponent<PlayerMenuItem>()) item->ResetItem();
}

// Expects the character to be gone from the save data already, since the marks and the info line
// are read from there. The tile is only taken off the list, not destroyed here; dead references
// are dropped along with it.
void PlayerMenuController::RemovePlayer(engine::GameObject* go) {
    if (audioSource && RemoveSound) audioSource->PlayOneShot(RemoveSound);
    std::erase_if(PlayerItems,
                  [go](const engine::Ref<engine::GameObject>& t) { return !t || t.get() == go; });
    // Close the gap the tile leaves. Removing the default moved it to another character: its
    // tile gets the mark at once; and below the limit again, the line says so.
    LayoutTiles();
    ShowDefaultMarks();
    UpdateInfoText();
    if (titleController) titleController->UpdateFirstPlayHint();
}

void PlayerMenuController::ShowDefaultMarks() {
    const std::string& defaultId = DataService::Instance().SaveData().DefaultCharacterId;
    for (auto& t : PlayerItems)
        if (t)
            if (auto* item = t->GetComponent<PlayerMenuItem>()) {
                const bool isTheDefault = item->PlayerId == defaultId;
                item->ShowSelectedIcon(isTheDefault);
                item->ShowSelectButton(!isTheDefault);
            }
}

// Places tiles left to right, anchored and pivoted at the left edge's middle, so x is a tile's
// left side: tile i stands at gap + i * (width + gap). Dead references take no space.
void PlayerMenuController::LayoutTiles() {
    float x = kTileGap;
    for (auto& t : PlayerItems) {
        if (!t) continue;
        if (auto* rt = t->GetComponent<engine::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0, 0.5f};
            rt->pivot = {0, 0.5f};
            rt->sizeDelta = {kTileWidth, kTileHeight};
            rt->anchoredPosition = {x, 0};
        }
        x += kTileWidth + kTileGap;
    }
    // By now x includes a gap after the last tile, so the content's width leaves the same margin
    // at both ends; with no tiles it is one gap.
    if (ScrollContent)
        if (auto* content = ScrollContent->GetComponent<engine::RectTransform>())
            content->sizeDelta.x = x;
}

void PlayerMenuController::CloseButtonClicked() {
    if (titleController) titleController->PlayClickSound();
    switch (SelectedType) {
        case SelectType::AfterAdding:
            engine::SceneManager::LoadScene("HomeScene");
            break;
        case SelectType::FromHome:
            // The default may have changed while the menu was open, so the face behind it is
            // loaded again before the menu hides. Passing false keeps the renderer from being
            // disabled when no default is left.
            if (engine::GameObject* o = engine::GameObject::Find("CustomSpriteController"))
                if (auto* supply = o->GetComponent<InGameCustomSpriteController>())
                    supply->GetGameSprite(false);
            gameObject().SetActive(false);
            break;
        case SelectType::Ingame:
            gameObject().SetActive(false);
            break;
    }
}

void PlayerMenuController::SelectPlayersClicked() {
    gameObject().SetActive(true);
}

}  // namespace characters

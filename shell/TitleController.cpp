/*
 * Turns the home screen's button presses into scene loads and panel switches. The game and
 * character creation buttons share Go, which plays the click and then loads a scene by name, while
 * the panel buttons only switch an object on or off. The first-play hint depends on whether the
 * sprite controller has sprites: Start may hide it, opening the game list hides it, and closing
 * the list works it out again.
 */
#include "shell/TitleController.h"

#include "characters/InGameCustomSpriteController.h"
#include "characters/PlayerMenuController.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace shell {

TitleController::TitleController() {
    // Each string repeats its method's name, so renaming a method means changing both.
    // UpdateFirstPlayHint and CloseTopPanel are not exposed and are reached by direct C++ calls.
    ExposeOperation("ClickButtonPlayJetPack", &TitleController::ClickButtonPlayJetPack);
    ExposeOperation("ClickButtonPlayChef", &TitleController::ClickButtonPlayChef);
    ExposeOperation("ClickButtonPlayMole", &TitleController::ClickButtonPlayMole);
    ExposeOperation("ClickButtonPlayKungFu", &TitleController::ClickButtonPlayKungFu);
    ExposeOperation("ClickButtonPlayInvaders", &TitleController::ClickButtonPlayInvaders);
    ExposeOperation("ClickButtonPlayPeopleCounter", &TitleController::ClickButtonPlayPeopleCounter);
    ExposeOperation("ClickButtonPlayNinja", &TitleController::ClickButtonPlayNinja);
    ExposeOperation("ClickButtonPlayGoalkeeper", &TitleController::ClickButtonPlayGoalkeeper);
    ExposeOperation("ClickCreateCharacter", &TitleController::ClickCreateCharacter);
    ExposeOperation("ClickMyCharacters", &TitleController::ClickMyCharacters);
    ExposeOperation("ClickOpenGameSelectPanel", &TitleController::ClickOpenGameSelectPanel);
    ExposeOperation("ClickCloseGameSelectPanel", &TitleController::ClickCloseGameSelectPanel);
    ExposeOperation("ClickPrivacyPolicy", &TitleController::ClickPrivacyPolicy);
    ExposeOperation("ClickPrivacyPolicyClose", &TitleController::ClickPrivacyPolicyClose);
    ExposeOperation("PlayClickSound", &TitleController::PlayClickSound);
}

void TitleController::Start() {
    if (PlayerSelect) PlayerSelect->SetActive(false);
    // This can only hide the icon. With no sprites, or no controller, it keeps the state the scene
    // gave it, whereas UpdateFirstPlayHint can also show it.
    if (InfoFirstPlayIcon && customSpriteController && customSpriteController->HasSprites())
        InfoFirstPlayIcon->SetActive(false);
}

void TitleController::UpdateFirstPlayHint() {
    if (InfoFirstPlayIcon && customSpriteController)
        InfoFirstPlayIcon->SetActive(!customSpriteController->HasSprites());
}

bool TitleController::CloseTopPanel() {
    // One call closes one panel. With the policy and the game list both open, the first call
    // closes the policy, the second the list, and the third returns false.
    if (PrivacyPolicyCanvas && PrivacyPolicyCanvas->activeSelf()) {
        ClickPrivacyPolicyClose();
        return true;
    }
    if (PlayerSelect && PlayerSelect->activeSelf()) {
        // As its close button: the home face follows what was changed in the panel.
        if (auto* menu = PlayerSelect->GetComponent<characters::PlayerMenuController>())
            menu->CloseButtonClicked();
        else
            PlayerSelect->SetActive(false);
        return true;
    }
    if (GameSelect && GameSelect->activeSelf()) {
        // Going through the button's handler means the back key also plays the click and updates
        // the hint.
        ClickCloseGameSelectPanel();
        return true;
    }
    return false;
}

void TitleController::PlayClickSound() {
    if (audioSource && ClickSound) audioSource->PlayOneShot(ClickSound);
}

void TitleController::Go(const char* scene) {
    PlayClickSound();
    engine::SceneManager::LoadScene(scene);
}

// The operation's name and the scene's name need not match: this one opens the Flappy menu, and
// ClickButtonPlayMole opens "WAMStartMenu".
void TitleController::ClickButtonPlayJetPack() {
    Go("MainMenuFlappy");
}
void TitleController::ClickButtonPlayChef() {
    Go("MainMenuChef");
}
void TitleController::ClickButtonPlayMole() {
    Go("WAMStartMenu");
}
void TitleController::ClickButtonPlayKungFu() {
    Go("MainMenuKungFu");
}
void TitleController::ClickButtonPlayInvaders() {
    Go("MainMenuInvaders");
}
void TitleController::ClickButtonPlayPeopleCounter() {
    Go("MainMenuPeopleCounter");
}
void TitleController::ClickButtonPlayNinja() {
    Go("MainMenuNinja");
}
void TitleController::ClickButtonPlayGoalkeeper() {
    Go("MainMenuGoalkeeper");
}
void TitleController::ClickCreateCharacter() {
    Go("CreateCharacterScene");
}

void TitleController::ClickMyCharacters() {
    PlayClickSound();
    // Unlike the game list, this panel leaves the hint as it is when it opens.
    if (PlayerSelect) PlayerSelect->SetActive(true);
}
void TitleController::ClickOpenGameSelectPanel() {
    PlayClickSound();
    if (GameSelect) GameSelect->SetActive(true);
    // The hint's bubble would show under the list's close button.
    if (InfoFirstPlayIcon) InfoFirstPlayIcon->SetActive(false);
}
void TitleController::ClickCloseGameSelectPanel() {
    PlayClickSound();
    if (GameSelect) GameSelect->SetActive(false);
    // The hint is worked out afresh, not put back as it was before the list opened, so it stays
    // hidden if there are sprites by now.
    UpdateFirstPlayHint();
}
void TitleController::ClickPrivacyPolicy() {
    if (PrivacyPolicyCanvas) PrivacyPolicyCanvas->SetActive(true);
}
void TitleController::ClickPrivacyPolicyClose() {
    if (PrivacyPolicyCanvas) PrivacyPolicyCanvas->SetActive(false);
}

}  // namespace shell

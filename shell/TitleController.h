#pragma once
// The home screen: the eight game buttons, character creation, the character panel, the game
// selection panel and the privacy policy. Every field may be absent; operations skip it.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
namespace characters {
class InGameCustomSpriteController;
}

namespace shell {

class TitleController : public engine::Component {
  public:
    /// The character panel (a character menu in its from-home mode).
    engine::Ref<engine::GameObject> PlayerSelect;
    /// The game selection panel.
    engine::Ref<engine::GameObject> GameSelect;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> ClickSound;
    /// A hint shown to users who have no character yet.
    engine::Ref<engine::GameObject> InfoFirstPlayIcon;
    engine::Ref<characters::InGameCustomSpriteController> customSpriteController;
    engine::Ref<engine::GameObject> PrivacyPolicyCanvas;

    TitleController();
    void Start() override;

    void ClickButtonPlayJetPack();
    void ClickButtonPlayChef();
    void ClickButtonPlayMole();
    void ClickButtonPlayKungFu();
    void ClickButtonPlayInvaders();
    void ClickButtonPlayPeopleCounter();
    void ClickButtonPlayNinja();
    void ClickButtonPlayGoalkeeper();
    void ClickCreateCharacter();
    void ClickMyCharacters();
    /// Opens the game selection and hides the first-play hint while it is open.
    void ClickOpenGameSelectPanel();
    /// Closes the game selection and shows the first-play hint again as UpdateFirstPlayHint does.
    void ClickCloseGameSelectPanel();
    /// The privacy buttons make no click sound.
    void ClickPrivacyPolicy();
    void ClickPrivacyPolicyClose();
    /// Plays ClickSound once on audioSource, when both are set.
    void PlayClickSound();
    /// Shows InfoFirstPlayIcon when the save data holds no character and hides it otherwise
    /// (both it and customSpriteController must be set); the character panel calls it after
    /// a delete.
    void UpdateFirstPlayHint();
    /// The back key on the home screen: closes the topmost open panel (privacy policy, then
    /// the character panel as its close button does, then the game selection) and returns
    /// true; false when none is open.
    bool CloseTopPanel();

  private:
    void Go(const char* scene);
};

}  // namespace shell

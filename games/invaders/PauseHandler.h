#pragma once
// The pause button of a round and the pause menu it opens.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class GameManager;

class PauseHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<GameManager> gameManager;
    bool isPaused = false;

    PauseHandler();
    /// Shows the pause button after `seconds`.
    void EnableButton(float seconds);
    /// Hides the pause button at once (and cancels a pending show).
    void DisableButton();
    /// The pause button: freezes the round and opens the menu.
    void OnClickPause();
    /// The menu's resume button.
    void OnClickResume();

    void Start() override;

  private:
    void ShowButton();
};

}  // namespace Invaders

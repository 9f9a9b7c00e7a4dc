#pragma once
// The pause button of a round and the pause menu it opens: the round's entities stop, the
// music dips, and the menu shows the round, the best round and the points.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Invaders {

class BGMAudioPlayer;
class GameManager;
class RoundPersistentScore;
class Score;

class PauseHandler : public engine::Component {
  public:
    engine::Ref<engine::Text> currentRoundText, highestRoundText, pointsText;
    engine::Ref<Score> scoreHandler;
    engine::Ref<engine::Button> pauseButton;
    /// Hidden while the menu shows.
    std::vector<engine::Ref<engine::GameObject>> objectsToHide;
    engine::Ref<engine::GameObject> pauseMenu;
    /// True while the menu shows.
    bool isPaused = false;
    static constexpr float VOLUME_LERP_SECONDS = 0.5f;

    /// The pause button: freezes the round and opens the menu.
    void Pause();
    /// The menu's resume button.
    void Resume();
    /// Makes the pause button usable after `seconds` (at once for 0 or less).
    void EnableButton(float seconds);
    void DisableButton();

    void Awake() override;
    void Start() override;

  private:
    void FindReferences();
    engine::Routine EnableAfter(float seconds);

    static inline engine::Ref<GameManager> GAME_MANAGER;
    static inline engine::Ref<RoundPersistentScore> HIGH_SCORE;
    static inline engine::Ref<BGMAudioPlayer> BGM_AUDIO;
    engine::Coroutine m_Enable;
};

}  // namespace Invaders

#pragma once
// The run's head-up display: the start screen (title, tap-to-start, menu buttons), the game
// screen (header with the clock and the score, the tutorial hint until the first tap), the
// time-up text, and 1 s after the game over the game-over screen (score, restart and menu
// buttons, the new-best mark). Each part is an object set by the scene; any may be absent.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "games/ninja/GameState.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace ninja {

class UIManager : public engine::Component {
  public:
    /// Seconds from the game over to the game-over screen.
    static constexpr float kGameOverScreenDelay = 1.0f;

    // Set by the scene.
    engine::Ref<engine::GameObject> header;
    engine::Ref<engine::GameObject> title;
    engine::Ref<engine::Text> score;
    /// The backing of the score text, shown and hidden with it; may be absent.
    engine::Ref<engine::GameObject> scorePanel;
    engine::Ref<engine::Text> bestScore;
    engine::Ref<engine::GameObject> newBestScore;
    engine::Ref<engine::GameObject> tapToStart;
    engine::Ref<engine::GameObject> restartBtn;
    engine::Ref<engine::GameObject> characterSelectBtn;
    engine::Ref<engine::GameObject> menuButtons;
    engine::Ref<engine::GameObject> dailyRewardBtn;
    engine::Ref<engine::GameObject> watchRewardedAdBtn;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Text> timeUpText;
    /// The score on the game-over panel, kept like `score`; may be absent.
    engine::Ref<engine::Text> resultScore;
    /// "Best: N" on the game-over panel; may be absent.
    engine::Ref<engine::Text> resultBest;
    /// The score text's animations (state "NewScore").
    engine::Ref<engine::Animator> scoreAnimator;

    UIManager();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The restart button: reloads the game 0.2 s later.
    void OnClickRestart();

  private:
    void Show(engine::GameObject* part, bool shown);
    void ShowScore(bool shown);
    void ShowStartScreen();
    void ShowGameOverScreen();
    void OnGameStateChanged(GameState now, GameState old);
    void OnScoreUpdated(int score);
    void OnPlayerStarted();
    void OnTimeOut();

    engine::ScopedConnection m_state, m_score, m_started, m_timeOut;
};

}  // namespace ninja

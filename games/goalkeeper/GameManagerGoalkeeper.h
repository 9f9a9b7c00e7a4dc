#pragma once
// The goalkeeper game's manager: seven penalty kicks, each announced by a whistle and shot
// three seconds later at a random point of the goal; the ball reports a save or a goal, the
// row of results fills in, and after the seventh kick the result line is shown and the game
// ends through the shared run protocol. The crowd wears the player's other faces. Its object
// must be named "GameManagerGoalkeeper": each ball finds it by that name.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "shell/GameSettings.h"
#include "shell/GifShare.h"
#include "shell/IGameManagerInterface.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine
namespace characters {
class InGameCustomSpriteController;
}

namespace goalkeeper {

class Goal;
class GoalDisplay;
class Goalkeeper;
class SoundManagerGoalkeeper;

class GameManagerGoalkeeper : public engine::Component, public shell::IGameManagerInterface {
  public:
    enum class GameStatus { NOTSTARTED, INROUND, INBETWEENROUND, GAMEOVER };

    /// Seconds from the whistle to the kick, between kicks, and from the last kick's final
    /// whistle to the results.
    static constexpr float kKickDelay = 3.0f;
    static constexpr float kNextKickDelay = 2.0f;
    static constexpr float kGameOverDelay = 2.0f;

    // Set by the scene.
    engine::Ref<Goalkeeper> keeper;
    /// The keeper's part that carries the "saved" markers.
    engine::Ref<engine::GameObject> keeperBody;
    /// Template of the ball (carries Ball).
    std::string Ball;
    /// The ball's shadow on the penalty spot, shown while a ball waits.
    engine::Ref<engine::GameObject> BallShadow;
    engine::Ref<Goal> goal;
    engine::Ref<SoundManagerGoalkeeper> soundManager;
    engine::Ref<GoalDisplay> goalDisplay;
    engine::Ref<engine::Animator> CrowdAnimator;
    engine::Ref<engine::Animator> SavedTitleAnimator;
    engine::Ref<engine::Text> GoalsSavedText;
    engine::Ref<GifShare> gifShare;
    engine::Ref<engine::GameObject> GameOverObject;
    engine::Ref<engine::GameObject> ResultsPanel;
    engine::Ref<characters::InGameCustomSpriteController> CustomSpriteControl;
    /// The crowd figures (each with a SpriteRenderer) whose pictures become faces.
    std::vector<engine::Ref<engine::GameObject>> crowdSprites;

    // Run-time state.
    GameStatus currentGameStatus = GameStatus::NOTSTARTED;
    int currentKick = 1;
    const int maxKicks;
    int goalSaved = 0;
    engine::Ref<engine::GameObject> currentBall;
    std::vector<engine::SpritePtr> customSprites;
    engine::Ref<shell::GameSettings> gameSettings;
    bool gameEndAfterAd = false;

    GameManagerGoalkeeper();

    void Start() override;
    void Update() override;

    /// Waits `seconds`, then puts a ball on the spot and blows the whistle; 3 s later the
    /// ball is kicked at a random point of the goal.
    engine::Routine ShootBall(float seconds);
    /// The ball was saved / went in: the result is shown and the game goes on.
    void GoalSaved();
    void GoalScored();
    /// The next kick in 2 s, or the end of the game after the seventh.
    void ContinueGame();
    /// Final whistle, 2 s, the result line, then the end of the run.
    engine::Routine GameOver();
    void AfterAd() override;
    void GameEndAfterAd();
    GameStatus GetCurrentGameState() const { return currentGameStatus; }

    /// Puts `faces` on the crowd: face i on figure i when there are as many faces as
    /// figures, else a random face on every figure; no faces leaves the crowd as it is.
    void SetCrowdFaces(const std::vector<engine::SpritePtr>& faces);
    /// The result line for `saved` saves out of the seven kicks.
    static std::string ResultLine(int saved, int kicks);

  private:
    /// Panel and GIF preview, the results step without its log line.
    void ShowResults();
};

}  // namespace goalkeeper

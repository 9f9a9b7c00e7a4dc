#pragma once
// The chef game's manager: spawns the falling food and hazards, keeps the score, and runs the
// end of a game through the shared run protocol (capture stop, advert, results, best score,
// GIF preview). The title menu's best-score label reads the class-wide score of the last game.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/GameSettings.h"
#include "shell/GifShare.h"
#include "shell/IGameManagerInterface.h"
#include "shell/ScoreManager.h"

namespace engine {
class Text;
}

namespace chef {

class AudioManagerChef;

class GameManager : public engine::Component, public shell::IGameManagerInterface {
  public:
    /// Height (world units) at which items appear.
    static constexpr float kSpawnHeight = 5.5f;
    /// Seconds from the start to the first spawn.
    static constexpr float kFirstSpawnDelay = 0.5f;
    /// The spawn interval at the start, in seconds, and how much it falls per spawn.
    static constexpr float kStartSpeed = 2.5f;
    static constexpr float kSpeedStep = 0.1f;
    /// Seconds between the end of play and the end sequence.
    static constexpr float kEndDelay = 0.8f;
    /// Seconds between the results and the new-high-score notice.
    static constexpr float kHighScoreDelay = 1.0f;

    // Set by the scene.
    /// Template names of the falling items (tag "Food" or "Finish").
    std::vector<std::string> objects;
    /// The game-over panel.
    engine::Ref<engine::GameObject> GameOverObject;
    /// The in-game display (score, timer), hidden at the end.
    engine::Ref<engine::GameObject> InGameUIObject;
    engine::Ref<shell::ScoreManager> scoreManager;
    /// The new-high-score notice.
    engine::Ref<engine::GameObject> HighScoreTextObject;
    engine::Ref<AudioManagerChef> audioManagerChef;
    engine::Ref<GifShare> gifShare;
    /// The share controls (GIF preview and share button), shown with the panel.
    engine::Ref<engine::GameObject> ShareUI;
    /// Shows the score during play.
    engine::Ref<engine::Text> scoreLabel;
    /// On the panel: how the game ended ("Time's up!" or "Kaboom!"); may be absent.
    engine::Ref<engine::Text> ResultTitleText;
    /// On the panel: the final score; may be absent.
    engine::Ref<engine::Text> ResultScoreText;

    /// The score of the current (or last) game.
    static int score;

    // Run-time state.
    bool gameOver = false;
    /// Horizontal range of spawn positions, world units.
    float minPos = 0, maxPos = 0;
    /// The spawn interval, seconds.
    float speed = kStartSpeed;
    /// Items created so far.
    int createdFood = 0;
    /// Uncaught food that fell off the screen.
    int lostFood = 0;
    /// The game ended because the countdown ran out (not on a hazard).
    bool endedByTimeUp = false;
    bool gameEndAfterAd = false;
    engine::Ref<shell::GameSettings> gameSettings;

    GameManager();

    /// The score; setting it also writes it to scoreLabel.
    int Score() const { return score; }
    void SetScore(int value);

    /// Ends play (once): hides the in-game display, plays the time-up clip when `timeup`, and
    /// 0.8 s later stops the capture and shows the advert or the results.
    void GameOver(bool timeup);
    /// The advert has closed: sets gameEndAfterAd for the next frame.
    void AfterAd() override;
    /// The results step after an advert.
    void GameEndAfterAd();
    /// Shows the new-high-score notice and plays its clip.
    void TriggerHighScoreCondition();
    /// Creates one falling item and schedules the next.
    void CreateFood();

    void Start() override;
    void Update() override;

  private:
    engine::Routine EndRoutine();
    /// Panel, best score and GIF preview (the results step without its log line).
    void ShowResults();
};

}  // namespace chef

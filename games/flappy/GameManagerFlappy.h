#pragma once
// The flappy game's manager: spawns an obstacle every two seconds, keeps the score, and runs
// the end of a game through the shared run protocol (capture stop, advert, results, best
// score, GIF preview). The title menu's labels read the class-wide score of the last game.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/AudioController.h"
#include "shell/GameSettings.h"
#include "shell/GifShare.h"
#include "shell/IGameManagerInterface.h"
#include "shell/ScoreManager.h"

namespace engine {
class AudioClip;
class Text;
}  // namespace engine

namespace flappy {

class GameManagerFlappy : public engine::Component, public shell::IGameManagerInterface {
  public:
    /// Where obstacles appear (world units) and the range of their gap heights.
    static constexpr float kSpawnX = 7.5f;
    static constexpr float kMinGapY = -2.0f;
    static constexpr float kMaxGapY = 2.1f;
    /// Seconds to the first obstacle, and between obstacles.
    static constexpr float kFirstSpawn = 1.0f;
    static constexpr float kSpawnPeriod = 2.0f;
    /// Seconds from the crash to the end sequence.
    static constexpr float kEndDelay = 0.5f;
    /// Seconds from the results to the new-high-score notice.
    static constexpr float kHighScoreDelay = 1.0f;

    // Set by the scene.
    /// Template name of one obstacle: parts tagged "Finish", a "Score" trigger in the gap and
    /// an ObjectMoveFlappy.
    std::string objects;
    /// Shows the score during play.
    engine::Ref<engine::Text> scoreLabel;
    /// The game-over panel.
    engine::Ref<engine::GameObject> GameOverObject;
    /// The new-high-score notice.
    engine::Ref<engine::GameObject> HighScoreTextObject;
    /// The in-game display, hidden at the end.
    engine::Ref<engine::GameObject> InGameUIObject;
    /// The scene's music source (and its StopMusic).
    engine::Ref<shell::AudioController> audioController;
    engine::Ref<shell::ScoreManager> scoreManager;
    /// Played once on the music source on a new best score.
    std::shared_ptr<const engine::AudioClip> HighScoreAudioClip;
    engine::Ref<GifShare> gifShare;
    /// On the panel: the final score; may be absent.
    engine::Ref<engine::Text> ResultScoreText;

    /// The score of the current (or last) game.
    static int score;

    // Run-time state.
    engine::Ref<shell::GameSettings> gameSettings;
    bool gameEndAfterAd = false;
    /// GameOver() has run.
    bool gameOver = false;
    /// Obstacles created so far.
    int createdObjects = 0;

    GameManagerFlappy();

    /// The score; setting it also writes it to scoreLabel.
    int Score() const { return score; }
    void SetScore(int value);

    /// Creates one obstacle at (7.5, y) with y uniform in [-2, 2.1].
    void CreateObjects();
    /// The flyer crashed: stops the music, hides the in-game display and, 0.5 s later, stops
    /// the capture and shows the advert or the results. A second call does nothing.
    void GameOver();
    /// The advert has closed: sets gameEndAfterAd for the next frame.
    void AfterAd() override;
    /// The results step after an advert.
    void GameEndAfterAd();
    /// Shows the new-high-score notice and plays its clip.
    void TriggerHighScoreCondition();

    void Start() override;
    void Update() override;

  private:
    engine::Routine EndRoutine();
    /// Panel, best score and GIF preview (the results step without its log line).
    void ShowResults();
};

}  // namespace flappy

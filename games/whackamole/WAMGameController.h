#pragma once
// The whack-a-mole controller: the countdown, the level list with its score thresholds and
// time bonuses, waves of moles in the holes, the hammer that follows the pointer (or the
// direction keys) and strikes on release, streak scoring, pause, game over through the shared
// run protocol, and victory after the last level.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "games/whackamole/Level.h"
#include "shell/GameSettings.h"
#include "shell/GifShare.h"
#include "shell/IGameManagerInterface.h"
#include "shell/ScoreManager.h"

namespace engine {
class Animator;
class AudioClip;
class Text;
class Transform;
}  // namespace engine
namespace characters {
class InGameCustomSpriteController;
}

namespace whackamole {

class WAMGameController : public engine::Component, public shell::IGameManagerInterface {
  public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    // Set by the scene.
    /// The hammer; the object tagged "Player" when left empty.
    engine::Ref<engine::GameObject> playerObject;
    /// The hammer's state machine, with the state "HammerDown".
    engine::Ref<engine::Animator> playerAnimator;
    /// Hammer speed with the direction keys, world units per second.
    float playerObjectSpeed = 15;
    /// Chance that a new mole is a quick mole.
    float quickChance = 0.05f;
    /// Chance, among the others, that it wears a helmet.
    float helmetChance = 0.2f;
    /// Seconds before the game starts.
    float startDelay = 1;
    /// Template created at start (may be empty).
    std::string readyGoEffect;
    /// Seconds left.
    float timeLeft = 30;
    engine::Ref<engine::Text> timeText;
    /// Seconds lost when hitting a mole with a negative bonus.
    int timeSubtract = 3;
    /// The holes.
    std::vector<engine::Ref<engine::GameObject>> spawnPositions;
    /// Templates of the mole kinds.
    std::vector<std::string> moles;
    /// Moles per wave; replaced by the level's value.
    int maximumTargets = 5;
    /// Seconds between waves.
    float showDelay = 3;
    /// How long a mole stays up, seconds.
    float hideDelay = 2;
    /// The input button whose release strikes.
    std::string attackButton = "Fire1";
    /// Base points of a hit.
    int hitTargetBonus = 10;
    /// Popup template with a child "Text" (a TextMesh), for hits and level-ups; may be empty.
    std::string bonusEffect;
    engine::Ref<engine::Text> scoreText;
    std::vector<Level> levels;
    /// No victory after the last level.
    bool isEndless = false;
    engine::Ref<engine::GameObject> gameCanvas;
    /// Carries a filled image (the level progress bar) and a child "Text" (the level number).
    engine::Ref<engine::GameObject> progressCanvas;
    engine::Ref<engine::GameObject> pauseCanvas;
    /// The game-over and victory canvases have children "Base/TextScore" and
    /// "Base/TextHighScore".
    engine::Ref<engine::GameObject> gameOverCanvas;
    engine::Ref<engine::GameObject> victoryCanvas;
    /// Scene loaded by the pause button at game over.
    std::string mainMenuLevelName = "CS_StartMenu";
    ClipPtr soundLevelUp, soundGameOver, soundVictory, soundHighScore;
    /// Tag of the object whose audio source plays these clips.
    std::string soundSourceTag = "GameController";
    /// Input button that restarts at game over.
    std::string confirmButton = "Submit";
    /// Input button that pauses (the back key).
    std::string pauseButton = "Cancel";
    engine::Ref<characters::InGameCustomSpriteController> CustomSpriteControl;
    engine::Ref<shell::ScoreManager> scoreManager;
    engine::Ref<GifShare> gifShare;
    engine::Ref<engine::GameObject> ShareUI;

    // Run-time state.
    bool usingMouse = false;
    /// Where the hammer goes (world).
    engine::Vec3 aimPosition{};
    /// Seconds to the next wave.
    float showDelayCount = 0;
    /// Hits so far in this wave, plus one.
    int streak = 1;
    int score = 0;
    int highScore = 0;
    /// 0-based.
    int currentLevel = 0;
    bool isGameOver = false;
    bool isPaused = false;
    engine::Ref<engine::GameObject> soundSource;
    std::vector<engine::SpritePtr> customSprites;
    bool gameEndAfterAd = false;
    engine::Ref<shell::GameSettings> gameSettings;
    int scoreMultiplier = 1;

    WAMGameController();

    /// The advert has closed: sets gameEndAfterAd for the next frame.
    void AfterAd() override;
    /// The results step after an advert: the game-over canvas, the share controls and the
    /// GIF preview.
    void GameEndAfterAd();
    /// Shows the time left; at 0 or less, starts the game over (once).
    void UpdateTime();
    /// A new wave: removes every mole and puts up to `targetCount` new ones in empty holes.
    void ShowTargets(int targetCount);
    /// A mole was hit: points that grow with the streak, or time lost for a negative bonus.
    void HitBonus(engine::Transform& hitSource);
    void ChangeScore(int changeValue);
    /// Shows the score, gains at most one level (or the victory), fills the progress bar.
    void UpdateScore();
    void SetScoreMultiplier(int setValue);
    void LevelUp();
    /// Shows the level number, takes the level's wave size and adds its time bonus.
    void UpdateLevel();
    /// The "EXTRA TIME!" popup and the level-up sound.
    void LevelUpEffect();
    /// Stops play (time scale 0); with `showMenu`, the pause canvas replaces the game canvas.
    void Pause(bool showMenu);
    void Unpause();
    /// The pause button of the game screen.
    void OnClickPause();
    /// Stores the best score; true when `score` beats it.
    bool SaveScore(int score);
    engine::Routine GameOver(float delay);
    engine::Routine Victory(float delay);
    /// Reloads the active scene.
    void Restart();
    /// Loads mainMenuLevelName.
    void MainMenu();

    /// Whether the named input button went down / up this frame: "Fire1" (mouse or first
    /// touch, left Ctrl), "Submit" (Return, Space), "Cancel" (the back key).
    static bool GetButtonDown(const std::string& button);
    static bool GetButtonUp(const std::string& button);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void MoveHammer();
    /// Plays `clip` once on the sound source at pitch 1.
    void PlayClip(const ClipPtr& clip);
    /// Fills "Base/TextScore" and "Base/TextHighScore" of `canvas`, saving the score.
    void ShowFinalScore(engine::GameObject* canvas);
    /// Creates a popup from bonusEffect with `text`; null without one.
    engine::GameObject* Popup(engine::Vec3 position, const std::string& text);

    engine::Vec3 m_lastPointer{};
};

}  // namespace whackamole

#pragma once
// The people counter's manager: twelve rounds of three waves each. Characters walk across the
// street from the spawn points; the player counts the good ones (those wearing the player's
// faces) with plus and minus, and when a round's last character has gone the count is checked
// against the true number: right, and the next, faster round starts; wrong, and the game ends
// through the shared run protocol (advert, results, best score, GIF preview). The score is the
// number of rounds passed. The GIF records a 3-second window of each round.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "games/counter/GameRound.h"
#include "shell/GameSettings.h"
#include "shell/GifShare.h"
#include "shell/IGameManagerInterface.h"
#include "shell/ScoreManager.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
namespace characters {
class InGameCustomSpriteController;
}

namespace counter {

class AudioControllerCounter;
class InputManagerCounter;

class GameManagerCounter : public engine::Component, public shell::IGameManagerInterface {
  public:
    /// Rounds in a whole game, and waves in a round.
    static constexpr int kRounds = 12;
    static constexpr int kWavesPerRound = 3;
    /// From this round on bad characters come from BadCharactersFinal.
    static constexpr int kFinalBadRound = 8;
    /// Faces asked of the face supply.
    static constexpr int kMaxFaces = 5;
    /// Seconds: the round panel before it hides, and the pause before the walkers start.
    static constexpr float kRoundPanelSeconds = 1.5f;
    static constexpr float kBeginDelay = 0.5f;
    /// Seconds of grace after the last character has left, while taps still count.
    static constexpr float kCheckDelay = 1.0f;
    /// Seconds from a right count to the next round's panel, and to the next round.
    static constexpr float kNextRoundDelay = 1.5f;
    /// Seconds from the results to the new-high-score line.
    static constexpr float kHighScoreDelay = 1.5f;
    /// Seconds the verdict stays over the results.
    static constexpr float kVerdictSeconds = 2.0f;
    /// The GIF window of each round: its delay after the round is set up, and its length.
    static constexpr float kCaptureDelay = 1.0f;
    static constexpr float kCaptureSeconds = 3.0f;
    /// The name of a good character's face object.
    static constexpr const char* kFaceChild = "default-face";

    /// One round of the round table: the speed range and, per wave, the draw bounds of
    /// MaxChars (uniform in [low, high - 1]) and NumGood (uniform in [minGood, MaxChars - 1]).
    struct WaveRule {
        int low, high, minGood;
    };
    struct RoundRule {
        float minSpeed, maxSpeed;
        std::array<WaveRule, kWavesPerRound> waves;
    };
    static const std::array<RoundRule, kRounds> kRoundTable;

    /// Round statuses (currentGameStatus).
    enum Status : int {
        kPanel = 0,     // round panel or result on screen: no spawning, no counting
        kWalking = 1,   // waves running: spawning, counting, footsteps
        kLastGone = 2,  // the round's last character has left
        kGrace = 3,     // 1 s in which taps still count
        kCheck = 4,     // the count is checked this frame
    };

    // Set by the scene.
    /// The centre panel for the round number and the round's result.
    engine::Ref<engine::GameObject> RoundDisplayPanel;
    engine::Ref<engine::Text> RoundDisplayText;
    /// The title shown when a count is wrong.
    engine::Ref<engine::GameObject> GameOverTitle;
    engine::Ref<InputManagerCounter> inputManagerCounter;
    /// Footsteps, looping while characters walk.
    engine::Ref<engine::AudioSource> FootStepsSound;
    engine::Ref<AudioControllerCounter> audioController;
    /// Spawn points, each with a SpawnPosition; at least 2.
    std::vector<engine::Ref<engine::GameObject>> SpawnPoints;
    /// Template names: good characters (each with a child "default-face" showing a sprite),
    /// bad ones for rounds 1 to 7, and bad ones for rounds 8 to 12.
    std::vector<std::string> GoodCharacters;
    std::vector<std::string> BadCharacters;
    std::vector<std::string> BadCharactersFinal;
    engine::Ref<characters::InGameCustomSpriteController> CustomSpriteControl;
    /// The game-over panel.
    engine::Ref<engine::GameObject> GameOverObject;
    /// Shown when all 12 rounds are passed.
    engine::Ref<engine::Text> GameCompleteText;
    /// The score line (an object with a text).
    engine::Ref<engine::GameObject> HighScoreText;
    /// The in-game controls and counters, hidden at the end.
    engine::Ref<engine::GameObject> InGameUIObject;
    /// Best score of game id "6".
    engine::Ref<shell::ScoreManager> scoreManager;
    engine::Ref<GifShare> gifShare;
    /// The share controls.
    engine::Ref<engine::GameObject> ShareUI;

    // Run-time state.
    /// Faces from the face supply, at most 5.
    std::vector<engine::SpritePtr> customSprites;
    /// The whole game, drawn at start.
    std::array<GameRound, kRounds> gameRounds{};
    /// 1-based round and wave.
    int currentRound = 1;
    int currentWave = 1;
    /// The current round's speed range, world units per frame.
    float currentMinSpeed = 0, currentMaxSpeed = 0;
    /// Characters spawned in the current wave.
    int numberCharsCreated = 0;
    /// Characters spawned and not yet removed; never reset.
    int NumberCharsOnScreen = 0;
    /// Index into the shuffled SpawnPoints for the next character.
    int currentSpawnPos = 0;
    /// The spawn points wrapped round within this wave: later characters walk at half speed.
    bool resetSpawnPos = false;
    /// The right answer: good characters over the round's waves.
    int totalGoodCharsInRound = 0;
    /// For the log only.
    int totalCharsInRound = 0, totalBadCharsInRound = 0;
    /// One of Status.
    int currentGameStatus = kPanel;
    /// The score: rounds passed.
    int finalRound = 0;
    bool gameEndAfterAd = false;
    engine::Ref<shell::GameSettings> gameSettings;
    /// Kept from the scene's data; not used for play.
    float speedMultiplier = 1;
    bool checkingResults = false;

    GameManagerCounter();

    /// A whole game's rounds drawn from kRoundTable.
    static std::array<GameRound, kRounds> DrawRounds();

    /// The advert has closed: sets gameEndAfterAd for the next frame.
    void AfterAd() override;
    /// The results step after an advert.
    void GameEndAfterAd();
    /// Status 0; shows the panel with "Round n" and hides it 1.5 s later.
    void DisplayRound(int round);
    /// Hides the panel; the round begins 0.5 s later.
    void HideRoundDisplay();
    /// Status 1: the waves run.
    void BeginRound();
    /// Status 4: the count is checked in the next frame.
    void SetCheckResultStatus();
    /// Status 0 and the verdict on the player's count.
    void CheckGameResults();
    /// Shows "Yay!" and goes on, or "Boo!" and ends the game; then the two numbers.
    void DisplayResults(int counted, int actualNumber);
    /// After a right count: the next round, or the end after round 12.
    void CheckNextRoundOrFinish();
    /// Sets up the next round (1.5 s after its panel was shown).
    void NextRound();
    /// The new-high-score line and sound.
    void TriggerWinCondition();
    /// Shuffles `spawns` in place (each order equally likely).
    static void shuffleSpawnPoints(std::vector<engine::Ref<engine::GameObject>>& spawns);
    /// The round's totals (good ones: the right answer).
    void CalTotalCharsInRound();
    /// Once a frame: spawns the wave's next character, moves on to the next wave, or marks
    /// the round's end.
    void DoSpawnCheck();
    /// The speed range of the current round.
    void SetSpeed();
    /// Creates the wave's next character at the next spawn point.
    void SpawnCharacter();
    /// Whether a tap on plus or minus counts now (status 1, 2 or 3); plays the click if so.
    bool ClickCounter();
    /// One character fewer on screen.
    void DecreaseChar();

    /// The current round's record (round 1's before the first).
    const GameRound& CurrentRound() const;
    /// The current wave of the current round.
    const Wave& CurrentWave() const;

    void Start() override;
    void Update() override;

  private:
    engine::Routine WaitToStartCapture();
    engine::Routine HideRoundDisplayAfter();
    /// The end without an advert (a wrong count or all rounds passed): panel, best score,
    /// score line, share controls and the GIF preview.
    void ShowResultsNow();
    /// The score line with `text`, shown.
    void ShowScoreLine(const std::string& text);
    /// Ends the game with `finalRound` as the score: the advert if one is loaded, else the
    /// results at once. True when the results came at once.
    bool EndGame();
    /// One of `templates`, uniformly, at `position`; null when there is none to make.
    static engine::GameObject* CreateFrom(const std::vector<std::string>& templates,
                                          engine::Vec3 position);

    /// Frames and game time when the frame rate was last written to the log.
    long long m_rateFrames = 0;
    float m_rateTime = 0;
};

}  // namespace counter

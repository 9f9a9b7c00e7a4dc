#pragma once
// The kung-fu match manager: starts the match (hub registration, ready message, capture),
// and runs its one end — time up or the VIP lost — through the shared run protocol: capture
// stop at once, the advert or the results, the best-score save and the GIF preview.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shell/GameSettings.h"
#include "shell/GifShare.h"
#include "shell/IGameManagerInterface.h"
#include "shell/ScoreManager.h"

namespace engine {
class Text;
}

namespace kungfu {

class AudioControllerKungFu;
class SoulPointDisplay;
class WarningMsg;

class MainGame : public engine::Component, public shell::IGameManagerInterface {
  public:
    /// Seconds from the results to the new-high-score display.
    static constexpr float kHighScoreDelay = 1.5f;
    /// Seconds the VIP's vanishing effect lives, and until the VIP object goes.
    static constexpr float kHerFxLifetime = 0.5f;
    static constexpr float kHerDestroyDelay = 0.2f;

    // Set by the scene.
    /// Effect template created where the VIP vanishes.
    std::string FXHerDisappear;
    engine::Ref<engine::GameObject> GameOverObject;
    /// The panel's title line: "Time's Up" or "Game Over".
    engine::Ref<engine::Text> GameOverText;
    /// Label of the score line; its own text is kept for a new high score.
    engine::Ref<engine::GameObject> HighScoreText;
    /// The number of the score line (souls).
    engine::Ref<engine::GameObject> HighScoreTextNum;
    /// The in-game controls and counters, hidden at the end.
    engine::Ref<engine::GameObject> InGameUIObject;
    engine::Ref<engine::GameObject> WarningHUD;
    engine::Ref<engine::GameObject> WarningMSG;
    engine::Ref<engine::GameObject> GameStatusMSG;
    engine::Ref<GifShare> gifShare;
    /// The share controls beside the panel.
    engine::Ref<engine::GameObject> ShareUI;
    engine::Ref<engine::GameObject> MainGameUI;

    // Run-time state.
    /// True once the match has ended; every per-frame routine of the game checks it first.
    bool IsGameEnd = false;
    bool gameEndAfterAd = false;
    engine::Ref<engine::GameObject> _her;
    engine::Ref<AudioControllerKungFu> audioController;
    engine::Ref<WarningMsg> _gameStatusMsg;
    engine::Ref<SoulPointDisplay> _soulPointDisplay;
    engine::Ref<shell::ScoreManager> scoreManager;
    engine::Ref<shell::GameSettings> gameSettings;

    MainGame();

    void Start() override;
    void Update() override;

    /// The advert has closed: sets gameEndAfterAd for the next frame.
    void AfterAd() override;
    /// The results step after an advert.
    void GameEndAfterAd();
    /// The end sequence; the caller has set IsGameEnd. `timeUp`: the timer ran out.
    void TriggerLoseCondition(bool timeUp);
    /// The new-high-score display: sound, the label and the number of souls.
    void TriggerWinCondition();

    /// The match score: souls collected so far.
    int Souls() const;

  private:
    /// Panel, best-score save, score line, share controls and GIF preview.
    void ShowResults();
};

}  // namespace kungfu

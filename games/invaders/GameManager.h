#pragma once
// The invaders game's manager: plays the round templates in order, each introduced by its
// title and followed by the shop; puts the player's faces on the enemy rows; reacts to the
// ship losing a life, respawning and losing its last life; pauses and resumes everything of a
// round; pays a challenge round out as bonus particles; and takes the game run protocol's
// steps, with an extra advert after every third wave or boss round.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/Registry.h"
#include "shell/GameSettings.h"
#include "shell/GifShare.h"
#include "shell/IGameManagerInterface.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine
namespace characters {
class InGameCustomSpriteController;
}

namespace Invaders {

class BGMAudioPlayer;
class AudioPlayer;
class CameraShake;
class EnemyShoot;
class GameOverUIHandler;
class PauseHandler;
class PlayerController;
class PlayerShootController;
class Round;
class RoundPersistentScore;
class RoundText;
class ShopController;

class GameManager : public engine::Component,
                    public RoundManagement,
                    public shell::IGameManagerInterface {
  public:
    /// Every enabled enemy mover; movers add and remove themselves.
    static inline Registry<EnemyMove> EnemyMoves;
    /// Every enabled enemy shooter.
    static inline Registry<EnemyShoot> EnemyShoots;
    /// Seconds of the enemies' entry fade.
    static constexpr float ROUND_BEGIN_TIME = 1.0f;
    /// Bonus particles of a perfect challenge round.
    static constexpr int CHALLENGE_BONUS = 200;

    // Set by the scene.
    /// Raised when a round's title starts to show.
    Action onRoundStart;
    /// Raised when the shop opens.
    Action onRoundOver;
    /// Raised when the game-over menu is shown.
    Action onPlayerDeathGameOver;
    engine::Ref<engine::GameObject> shop;
    engine::Ref<engine::GameObject> player;
    /// Round template names in play order; each carries a Round.
    std::vector<std::string> roundPrefabs;
    /// Enemies below this height die when the ship loses a life in a wave round.
    float minimumYToKillEnemyOnPlayerDeath = 2.0f;
    engine::Ref<GameOverUIHandler> gameOverHandler;
    std::shared_ptr<const engine::AudioClip> audioOnWaveComplete;
    engine::Ref<PauseHandler> pause;
    engine::Ref<characters::InGameCustomSpriteController> CustomSpriteControl;
    engine::Ref<GifShare> gifShare;
    /// The share controls, hidden while playing.
    engine::Ref<engine::GameObject> ShareUI;

    // Run-time state.
    std::vector<engine::SpritePtr> customSprites;
    bool gameEndAfterAd = false;
    engine::Ref<shell::GameSettings> gameSettings;
    bool gameOverBeforeAd = false;

    GameManager();

    bool IsPlaying() const { return m_IsPlaying; }
    Round* currentRound() const;
    int currentRoundIndex() const { return m_RoundIndex; }
    int roundCount() const { return static_cast<int>(roundPrefabs.size()); }
    /// The last template has been played.
    bool roundsComplete() const { return m_RoundsComplete; }
    bool gameOver() const { return m_GameOver; }

    // RoundManagement.
    void OnChallengeRoundOver(int enemiesKilled, int enemiesInRound) override;
    void OnRoundOver() override;
    /// The boss variant of OnRoundOver (nothing in the game calls it).
    void OnBossRoundOver();

    void OnPlayerDied();
    void OnPlayerRespawned();
    void OnPlayerDeathGameOver();
    void OnRoundsComplete();
    void PauseCurrentRoundEntities();
    void ResumeCurrentRoundEntities();
    /// The shop's close button: closes it, brings the ship back and starts the next round.
    void CloseShop();
    void AfterAd() override;

    /// n collectable two-hue particles at `position` (nothing for n <= 0).
    static void SpawnBonusParticles(engine::Vec3 position, int numOfParticles);
    /// The bonus of a challenge round: killed / max * 200, rounded up.
    static int ChallengeBonus(float enemiesKilled, float enemiesMax);
    /// Puts faces on a round's rows (see the row rule in the source).
    static void ApplyFaces(Round& round, const std::vector<engine::SpritePtr>& faces);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void StartNextRound();
    void GetNextRound();
    void BeginCurrentRound();
    void BeginPlayerShooting();
    void OpenShop();
    void _WaitForParticles();
    void _WaitForParticlesChallengeWave();
    void SpawnChallengeBonus();
    void _ShowGameOverMenu();
    void GameEndAfterAd();
    engine::Routine WaitForParticles();
    engine::Routine WaitForParticlesChallengeWave();
    void RoundOverCommon(bool wave, const std::string& title);

    bool m_IsPlaying = false;
    bool m_RoundsComplete = false;
    bool m_GameOver = false;
    engine::Ref<RoundText> m_RoundText;
    engine::Ref<CameraShake> m_CameraShake;
    int m_RoundIndex = 0;
    engine::Ref<PlayerShootController> m_PlayerShootController;
    engine::Ref<PlayerController> m_PlayerController;
    engine::Ref<RoundPersistentScore> m_RoundStorage;
    engine::Ref<ShopController> m_ShopController;
    float m_ChallengeEnemiesKilled = 0, m_ChallengeEnemiesMax = 0;
    engine::Ref<Round> m_CurrentRound;
    engine::Ref<BGMAudioPlayer> m_BGMAudioPlayer;
    engine::Ref<AudioPlayer> m_AudioPlayer;
};

}  // namespace Invaders

/*
 * Drives the game as a chain of callbacks and routines. A round is instantiated, its title shown,
 * then its enemies and the ship's guns start; when the round reports its end, the guns pause, a
 * closing title shows, and a routine waits for the particles to go before it opens the shop or
 * ends the game. Closing the shop starts the next round. The game can end while a step of this
 * chain is still pending, so later steps test m_GameOver before they act. Pausing and life loss
 * reach the enemies through the two static registries.
 */
#include "games/invaders/GameManager.h"

#include <cmath>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/BGMAudioPlayer.h"
#include "games/invaders/Bomb.h"
#include "games/invaders/CameraShake.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/EnemyShoot.h"
#include "games/invaders/GameOverUIHandler.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/ParticleBursts.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PlayerController.h"
#include "games/invaders/PlayerShootController.h"
#include "games/invaders/Projectile.h"
#include "games/invaders/Round.h"
#include "games/invaders/RoundPersistentScore.h"
#include "games/invaders/RoundText.h"
#include "games/invaders/ShopController.h"
#include "games/invaders/StationaryMovement.h"
#include "shell/GameRunProtocol.h"

namespace Invaders {
using namespace engine;
using shell::GameRunProtocol;

// Invoke looks operations up by these strings, so a name used there has to match one registered
// here.
GameManager::GameManager() {
    ExposeOperation("BeginCurrentRound", &GameManager::BeginCurrentRound);
    ExposeOperation("BeginPlayerShooting", &GameManager::BeginPlayerShooting);
    ExposeOperation("GameEndAfterAd", &GameManager::GameEndAfterAd);
}

namespace {
bool NoParticlesLeft() { return !ParticleFactory::ParticlesRemaining(); }
}  // namespace

Round* GameManager::currentRound() const { return m_CurrentRound.get(); }

void GameManager::Awake() {
    if (GameObject* ui = GameObject::FindWithTag(Tags::UI))
        m_RoundText = ui->GetComponentInChildren<RoundText>(true);
    if (shop) m_ShopController = shop->GetComponent<ShopController>();
    if (Camera* cam = Camera::main()) {
        m_CameraShake = cam->GetComponent<CameraShake>();
        m_AudioPlayer = cam->GetComponent<AudioPlayer>();
    }
    if (player) {
        m_PlayerShootController = player->GetComponent<PlayerShootController>();
        m_PlayerController = player->GetComponent<PlayerController>();
    }
    Engine& e = Engine::Get();
    // A store that already exists is reused; a new one gets the tag, so that the next lookup finds
    // it.
    if (GameObject* store = e.FindWithTag(Tags::RoundPersistent)) {
        m_RoundStorage = store->GetComponent<RoundPersistentScore>();
    } else {
        GameObject* o = e.CreateObject(Tags::RoundPersistentName);
        o->tag = Tags::RoundPersistent;
        m_RoundStorage = o->AddComponent<RoundPersistentScore>();
    }
    m_BGMAudioPlayer = e.FindObjectOfType<BGMAudioPlayer>();
    if (!m_BGMAudioPlayer) {
        GameObject* bgm = e.CreateObject(Tags::BGM);
        bgm->AddComponent<AudioSource>();
        m_BGMAudioPlayer = bgm->AddComponent<BGMAudioPlayer>();
    }
}

void GameManager::Start() {
    gameSettings = GameRunProtocol::Register(*this);
    // Loaded before the first round starts, because StartNextRound puts these faces on the enemies
    // as soon as the round exists.
    if (CustomSpriteControl) customSprites = CustomSpriteControl->GetSpriteList(5, true, true);
    Debug::Log("number of custom sprites " + std::to_string(customSprites.size()));
    if (!roundPrefabs.empty()) {
        m_RoundIndex = 0;
        StartNextRound();
    }
    GameRunProtocol::HidePanels({ShareUI.get()});
    GameRunProtocol::StartCapture(gifShare.get());
}

void GameManager::Update() {
    // AfterAd only marks gameEndAfterAd; the work itself is done here, in the next Update that
    // takes the mark.
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
}

// ---- Rounds -------------------------------------------------------------------------------

void GameManager::ApplyFaces(Round& round, const std::vector<SpritePtr>& faces) {
    if (faces.empty()) return;
    auto put = [](const Round::RendererList& row, const SpritePtr& face) {
        for (const auto& r : row)
            if (r) r->sprite = face;
    };
    if (round.randomRowEnemies) {
        // Row 1 draws a face per enemy; the other rows keep their own sprites.
        for (const auto& r : round.enemySpritesRow1)
            if (r) r->sprite = faces[static_cast<size_t>(Random::Range(0, static_cast<int>(faces.size())))];
    } else {
        // Row n takes face n, and rows beyond the end of the list fall back to the first face:
        // with 3 faces, rows 1 to 3 get their own and rows 4 and 5 share face 1.
        for (int n = 5; n >= 1; --n) {
            const Round::RendererList& row = round.Row(n);
            if (row.empty()) continue;
            Debug::Log("set row " + std::to_string(n) + " custom");
            put(row, static_cast<int>(faces.size()) >= n ? faces[static_cast<size_t>(n - 1)] : faces[0]);
        }
    }
    Debug::Log("************");
}

void GameManager::GetNextRound() {
    GameObject* o = Instantiate(roundPrefabs[static_cast<size_t>(m_RoundIndex)], {}, {}, &transform());
    // Stays null if the template could not be created or carries no Round; StartNextRound tests
    // for that.
    m_CurrentRound = o ? o->GetComponent<Round>() : nullptr;
}

void GameManager::StartNextRound() {
    if (m_BGMAudioPlayer) m_BGMAudioPlayer->SetVolume(1.0f, 0.7f);
    GetNextRound();
    Round* round = m_CurrentRound.get();
    if (!round) {
        Debug::Log("invaders: round template " + roundPrefabs[static_cast<size_t>(m_RoundIndex)] +
                   " has no Round");
        return;
    }
    ApplyFaces(*round, customSprites);
    if (m_RoundText) {
        switch (round->roundType) {
            case RoundType::Boss: m_RoundText->SetBossWaveStartText(); break;
            case RoundType::Challenge: m_RoundText->SetChallengeWaveStartText(); break;
            // The index counts from 0, the title from 1.
            case RoundType::Wave: m_RoundText->SetRoundNumber(m_RoundIndex + 1); break;
        }
        // The enemies wait for the title: the round begins only from this callback.
        m_RoundText->ShowForSeconds(2, 1, [this] { BeginCurrentRound(); });
    } else {
        // Without a title to wait for, a fixed delay takes its place.
        Invoke("BeginCurrentRound", 2.5f);
    }
    onRoundStart.Invoke();
}

void GameManager::BeginCurrentRound() {
    if (pause) pause->EnableButton(1.1f);
    if (m_CurrentRound) m_CurrentRound->StartRound();
    // The guns follow the enemies by one second, which is also the length of the entry fade.
    Invoke("BeginPlayerShooting", 1.0f);
}

void GameManager::BeginPlayerShooting() {
    // The last life can be lost during the one-second delay; the game must not count as playing
    // after that.
    if (m_GameOver) return;
    if (m_PlayerShootController) m_PlayerShootController->BeginShooting();
    m_IsPlaying = true;
}

// Shared end of wave and boss rounds. With `wave` false, the pause button, the music and the
// completion sound are left alone; the guns stop and the title shows in both cases.
void GameManager::RoundOverCommon(bool wave, const std::string& title) {
    if (wave && pause) pause->DisableButton();
    if (wave && m_BGMAudioPlayer) {
        m_BGMAudioPlayer->SetPitch(1.0f, 1);
        m_BGMAudioPlayer->SetVolume(0.2f, 1);
    }
    m_IsPlaying = false;
    if (m_PlayerShootController) m_PlayerShootController->PauseAll();
    if (wave && m_AudioPlayer) m_AudioPlayer->PlayInstance(audioOnWaveComplete);
    if (m_RoundText) {
        m_RoundText->SetText(title);
        // Goes on to the particle wait only when the title is done, so the shop cannot open over
        // it.
        m_RoundText->ShowForSeconds(2, 1, [this] { _WaitForParticles(); });
    } else {
        _WaitForParticles();
    }
}

// m_RoundIndex still names the round just finished, since WaitForParticles advances it later.
// Index 2, the third round, gives 3 % 3 == 0 and is the first that can show the advert.
void GameManager::OnRoundOver() {
    if (m_GameOver) return;
    RoundOverCommon(true, "WAVE COMPLETE");
    // The mid-game advert after every third round; the game carries on underneath.
    if (gameSettings && gameSettings->adAvailable() && (m_RoundIndex + 1) % 3 == 0) {
        Debug::Log("current round index is " + std::to_string(m_RoundIndex));
        gameOverBeforeAd = false;
        gameSettings->showAd();
    }
}

void GameManager::OnBossRoundOver() {
    if (m_GameOver) return;
    RoundOverCommon(false, "BOSS WAVE\nCOMPLETE");
}

void GameManager::_WaitForParticles() { StartCoroutine(WaitForParticles()); }

// Common last step of every round type: it moves the index on and chooses between the shop and the
// end of the game.
Routine GameManager::WaitForParticles() {
    co_await WaitUntil(NoParticlesLeft);
    co_await WaitForSeconds(1);
    // Tested again after the waits, because the game may have ended during them.
    if (m_GameOver) co_return;
    // Wrapping to 0 means that the last template has been played: with 5 rounds, index 4 becomes
    // 0. The max keeps the modulo from dividing by 0 when the list is empty.
    m_RoundIndex = (m_RoundIndex + 1) % std::max(1, roundCount());
    if (m_RoundIndex != 0) {
        OpenShop();
        if (m_RoundStorage) m_RoundStorage->SetRound(m_RoundIndex);
        // Lifts the pause set when the round ended; m_IsPlaying stays false until
        // BeginPlayerShooting.
        if (m_PlayerShootController) m_PlayerShootController->ResumeAll();
    } else {
        // The wrapped index would store 0, so the full count is stored instead. In both branches
        // the value is the number of rounds finished.
        if (m_RoundStorage) m_RoundStorage->SetRound(roundCount());
        OnRoundsComplete();
    }
}

void GameManager::OpenShop() {
    onRoundOver.Invoke();
    if (player) {
        // Moved before it is switched off, so the ship is at its starting place when CloseShop
        // brings it back.
        player->transform().SetPosition({0, -3, 0});
        player->SetActive(false);
    }
    if (m_ShopController) m_ShopController->OpenShop();
}

void GameManager::CloseShop() {
    if (m_ShopController) m_ShopController->CloseShop();
    if (player) player->SetActive(true);
    StartNextRound();
}

void GameManager::OnRoundsComplete() {
    m_RoundsComplete = true;
    if (m_RoundText) {
        m_RoundText->SetRoundsCompleteText();
        m_RoundText->ShowForSeconds(3, 0.2f, [this] { _ShowGameOverMenu(); });
    } else {
        _ShowGameOverMenu();
    }
}

void GameManager::OnChallengeRoundOver(int enemiesKilled, int enemiesInRound) {
    if (m_GameOver) return;
    if (pause) pause->DisableButton();
    // Kept in fields because the payout comes several callbacks later, and as floats so that the
    // ratio is not an integer division.
    m_ChallengeEnemiesKilled = static_cast<float>(enemiesKilled);
    m_ChallengeEnemiesMax = static_cast<float>(enemiesInRound);
    m_IsPlaying = false;
    if (m_PlayerShootController) m_PlayerShootController->PauseAll();
    if (m_RoundText) {
        m_RoundText->SetChallengeWaveCompleteText();
        m_RoundText->ShowForSeconds(2, 1, [this] { _WaitForParticlesChallengeWave(); });
    } else {
        _WaitForParticlesChallengeWave();
    }
}

void GameManager::_WaitForParticlesChallengeWave() { StartCoroutine(WaitForParticlesChallengeWave()); }

// Runs ahead of WaitForParticles in a challenge round: the field empties, the percentage is
// counted up on screen, and only then is the bonus spawned. Without a round text the count is
// skipped but the bonus is still paid.
Routine GameManager::WaitForParticlesChallengeWave() {
    co_await WaitUntil(NoParticlesLeft);
    co_await WaitForSeconds(1);
    if (!m_RoundText) {
        SpawnChallengeBonus();
        co_return;
    }
    m_RoundText->CalculatePercentage(m_ChallengeEnemiesKilled, m_ChallengeEnemiesMax);
    m_RoundText->WaitForChallengePercentageToBeCalculated(1, [this] { SpawnChallengeBonus(); });
}

// 7 of 30 gives 46.67, so 47 particles. The small subtraction stops float error from adding one: 3
// of 10 comes out just above 60 and would otherwise round up to 61. A round without enemies pays
// 0.
int GameManager::ChallengeBonus(float enemiesKilled, float enemiesMax) {
    if (enemiesMax <= 0) return 0;
    return static_cast<int>(std::ceil(enemiesKilled / enemiesMax * CHALLENGE_BONUS - 1e-4f));
}

void GameManager::SpawnChallengeBonus() {
    if (m_GameOver) return;
    SpawnBonusParticles(transform().position(),
                        ChallengeBonus(m_ChallengeEnemiesKilled, m_ChallengeEnemiesMax));
    // Started after the spawn, so that the wait covers the bonus particles too and leaves time to
    // collect them.
    StartCoroutine(WaitForParticles());
}

void GameManager::SpawnBonusParticles(Vec3 position, int numOfParticles) {
    SpawnHueBurst(position, {numOfParticles, -1, 40, true});
}

// ---- The ship's lives ------------------------------------------------------------------------

void GameManager::OnPlayerDied() {
    if (m_CameraShake) m_CameraShake->Begin(0.3f, 0.5f);
    if (m_CurrentRound && m_CurrentRound->roundType == RoundType::Wave) {
        // Victims are gathered first and killed afterwards. Held as Refs, those that vanish
        // through an earlier kill are skipped.
        std::vector<Ref<EnemyHealth>> doomed;
        for (EnemyHealth* h : Engine::Get().FindObjectsOfType<EnemyHealth>()) {
            if (h->gameObject().destroyRequested()) continue;
            const Vec3 p = h->transform().position();
            if (p.y >= minimumYToKillEnemyOnPlayerDeath) continue;
            EnemyMove* mover = h->GetComponent<EnemyMove>();
            // Enemies without a mover, and stationary ones, are spared.
            if (!mover || dynamic_cast<StationaryMovement*>(mover)) continue;
            const Vec3 v = ToViewport(p);
            if (v.x >= -0.1f && v.y <= 1.1f) doomed.emplace_back(h);
        }
        for (auto& h : doomed)
            if (h) h->Kill(false);
    }
    // Survivors stay frozen in every round type, not just in waves, until OnPlayerRespawned.
    for (EnemyMove* m : EnemyMoves.Items()) m->Pause();
    for (EnemyShoot* s : EnemyShoots.Items()) s->Pause();
    for (Particle* p : ParticleFactory::GetLiveParticles()) {
        // Particles keep moving while the ship is gone, but cannot be collected or pulled by
        // effectors.
        p->canBeCollectedByPlayer(false);
        p->ignoreEffectors(true);
    }
}

// Undoes the pauses and particle flags of OnPlayerDied one by one; a change to either method needs
// its counterpart in the other.
void GameManager::OnPlayerRespawned() {
    if (m_GameOver) return;
    for (EnemyMove* m : EnemyMoves.Items()) m->Resume();
    for (EnemyShoot* s : EnemyShoots.Items()) s->Resume();
    for (Particle* p : ParticleFactory::GetLiveParticles()) {
        p->canBeCollectedByPlayer(true);
        p->ignoreEffectors(false);
    }
}

void GameManager::OnPlayerDeathGameOver() {
    if (m_GameOver) return;
    // Set before anything else, so that a second call returns at once and pending round steps stop
    // at their own tests.
    m_GameOver = true;
    if (m_CameraShake) m_CameraShake->Begin(0.3f, 0.5f);
    if (m_RoundText) m_RoundText->SetGameOver();
    for (GameObject* up : Engine::Get().FindGameObjectsWithTag(Tags::Upgrade)) up->SetActive(false);
    if (gifShare) gifShare->StopCapture();
    GameRunProtocol::ShowPanels({ShareUI.get()});
    if (gameSettings && gameSettings->adAvailable()) {
        // Marks this advert as the one that ends the game. The menu and the capture preview are
        // then left to GameEndAfterAd, and the return keeps them from being shown twice.
        gameOverBeforeAd = true;
        gameSettings->showAd();
        return;
    }
    if (m_RoundText)
        m_RoundText->ShowForSeconds(1, 0.2f, [this] { _ShowGameOverMenu(); });
    else
        _ShowGameOverMenu();
    if (gifShare) gifShare->PreviewCapture();
}

void GameManager::AfterAd() { GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in invaders"); }

void GameManager::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in invaders");
    if (!gameOverBeforeAd) return;  // the mid-game advert: the game goes on, no results
    if (m_RoundText)
        m_RoundText->ShowForSeconds(1, 0.2f, [this] { _ShowGameOverMenu(); });
    else
        _ShowGameOverMenu();
    if (gifShare) gifShare->PreviewCapture();
}

// Both endings arrive here, so onPlayerDeathGameOver is also raised when the player has finished
// every round.
void GameManager::_ShowGameOverMenu() {
    onPlayerDeathGameOver.Invoke();
    if (gameOverHandler) gameOverHandler->Show();
}

// ---- Pause ------------------------------------------------------------------------------

void GameManager::PauseCurrentRoundEntities() {
    // Movers and shooters come from the registries, which hold enabled ones; projectiles and bombs
    // are searched for in the scene on each call.
    for (EnemyMove* m : EnemyMoves.Items()) m->Pause();
    for (EnemyShoot* s : EnemyShoots.Items()) s->Pause();
    if (m_PlayerShootController) m_PlayerShootController->PauseAll();
    if (m_PlayerController) m_PlayerController->PauseMovement();
    for (Particle* p : ParticleFactory::GetLiveParticles()) p->Pause();
    for (Projectile* p : Engine::Get().FindObjectsOfType<Projectile>()) p->Pause();
    for (Bomb* b : Engine::Get().FindObjectsOfType<Bomb>()) b->Pause();
}

// Mirrors PauseCurrentRoundEntities line by line; a kind of object paused there but missing here
// would stay frozen.
void GameManager::ResumeCurrentRoundEntities() {
    for (EnemyMove* m : EnemyMoves.Items()) m->Resume();
    for (EnemyShoot* s : EnemyShoots.Items()) s->Resume();
    if (m_PlayerShootController) m_PlayerShootController->ResumeAll();
    if (m_PlayerController) m_PlayerController->ResumeMovement();
    for (Particle* p : ParticleFactory::GetLiveParticles()) p->Resume();
    for (Projectile* p : Engine::Get().FindObjectsOfType<Projectile>()) p->Resume();
    for (Bomb* b : Engine::Get().FindObjectsOfType<Bomb>()) b->Resume();
}

}  // namespace Invaders

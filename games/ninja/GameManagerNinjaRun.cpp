/*
 * Drives one run from scene load to restart. Awake claims the instance and creates the selected
 * player, and Start resets the score, prepares the scene and begins play. The player's static
 * events then start the timer, end the game or hide the player. GameOver publishes the new state,
 * shows an ad or the panel, and starts the coroutine that turns the recording into a GIF.
 * RestartGame reloads the active scene, which builds a new manager; the static members carry over.
 */
#include "games/ninja/GameManagerNinjaRun.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/services/GifPreviewPlayer.h"
#include "engine/services/GifRecorder.h"
#include "games/ninja/CharacterListNinja.h"
#include "games/ninja/Parallaxing.h"
#include "games/ninja/PlayerController.h"
#include "games/ninja/ScoreManagerNinja.h"
#include "games/ninja/SoundManagerNinja.h"
#include "games/ninja/Timer.h"
#include "shell/GameRunProtocol.h"
#include "shell/GifShare.h"

namespace ninja {

using engine::Debug;
using shell::GameRunProtocol;

engine::Ref<GameManagerNinjaRun> GameManagerNinjaRun::s_instance;
engine::Event<GameState, GameState> GameManagerNinjaRun::GameStateChanged;
// Starts true and is not cleared here, so Start goes straight from Prepare to Playing.
bool GameManagerNinjaRun::isRestart = true;
int GameManagerNinjaRun::GameCount = 0;

GameManagerNinjaRun* GameManagerNinjaRun::Instance() {
    return s_instance.get();
}

GameManagerNinjaRun::GameManagerNinjaRun() {
    // Registers the name that Invoke uses in GameOver.
    ExposeOperation("StopBackgroundMusic", &GameManagerNinjaRun::StopBackgroundMusic);
    ExposeOperation("GameEndAfterAd", &GameManagerNinjaRun::GameEndAfterAd);
}

void GameManagerNinjaRun::SetGameState(ninja::GameState state) {
    if (state == _gameState) return;
    const ninja::GameState old = _gameState;
    // Stored before the event goes out, so a subscriber that asks for the state gets the new one.
    _gameState = state;
    GameStateChanged.Invoke(state, old);
}

void GameManagerNinjaRun::Awake() {
    Debug::Log("awake");
    // The earlier manager goes first, while it is still the instance; its OnDestroy then clears
    // the reference before this one takes it.
    if (s_instance && s_instance.get() != this)
        engine::Engine::Get().DestroyImmediate(&s_instance->gameObject());
    s_instance = this;
    cam = engine::Camera::main();
    CharacterListNinja* list = CharacterListNinja::Instance();
    // The list may not have run its own Awake yet, in which case Instance() is still null and a
    // search finds it.
    if (!list) list = engine::Engine::Get().FindObjectOfType<CharacterListNinja>();
    if (list) {
        const std::string tpl = list->SelectedTemplate();
        if (!tpl.empty()) player = engine::Instantiate(tpl, {0, 0, 0});
    }
    if (!player) Debug::Log("ninja: no player template to create");
    _capture = GetComponent<engine::GifRecorder>();
}

void GameManagerNinjaRun::OnEnable() {
    // These events belong to the class, not to one player, so subscribing works whether or not a
    // player was created.
    m_started = PlayerController::PlayerStarted.Subscribe(
        this, &GameManagerNinjaRun::PlayerController_PlayerStarted);
    m_died = PlayerController::PlayerDied.Subscribe(
        this, &GameManagerNinjaRun::PlayerController_PlayerDied);
    m_timeOut = PlayerController::PlayerGameTimeOut.Subscribe(
        this, &GameManagerNinjaRun::OnPlayerGameTimeOut);
}

void GameManagerNinjaRun::OnDisable() {
    m_started.Disconnect();
    m_died.Disconnect();
    m_timeOut.Disconnect();
}

void GameManagerNinjaRun::OnDestroy() {
    // A manager that has been replaced must leave its successor's reference alone.
    if (s_instance.get() == this) s_instance.reset();
}

void GameManagerNinjaRun::Start() {
    // The engine paces frames itself (60 a second); targetFrameRate has nothing to ask.
    gameSettings = GameRunProtocol::Register(*this);
    if (ScoreManagerNinja* scores = ScoreManagerNinja::Instance()) scores->Reset();
    // Both panels stay hidden until the game over: one returns there or after the ad, the share
    // button once the GIF is ready.
    GameRunProtocol::HidePanels({GameOverObject.get(), ShareButton.get()});
    Parallaxing::Setup(backgrounds, parallaxScales, cam, previousCamPos);
    gifPath = GifShare::GetResultDirectory() + "/" + GifShare::FileName;
    PrepareGame();
    if (isRestart) {
        Debug::Log("restart game");
        StartGame();
    }
    if (GeneratingPreviewMsg) GeneratingPreviewMsg->SetActive(true);
}

void GameManagerNinjaRun::PrepareGame() {
    if (platformer) platformer->SetActive(true);
    // The player exists since Awake but stays inactive until StartGame.
    if (player) player->SetActive(false);
    SetGameState(ninja::GameState::Prepare);
}

void GameManagerNinjaRun::StartGame() {
    if (platformer) platformer->SetActive(true);
    // Activated before the state changes, so the player is already active when subscribers hear of
    // Playing.
    if (player) player->SetActive(true);
    SetGameState(ninja::GameState::Playing);
    if (_capture) _capture->Record();
}

void GameManagerNinjaRun::Update() {
    MoveBackgrounds();
    // AfterAd leaves a mark in gameEndAfterAd, and the panel is shown from here, in the manager's
    // own update.
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
}

void GameManagerNinjaRun::MoveBackgrounds() {
    Parallaxing::Move(backgrounds, parallaxScales, cam.get(), previousCamPos, smoothing);
}

void GameManagerNinjaRun::AddTime(int time) {
    if (timer) timer->AddTime(time);
}

void GameManagerNinjaRun::PlayerController_PlayerStarted() {
    if (SoundManagerNinja* s = SoundManagerNinja::Instance())
        if (s->background) s->PlayMusic(s->background);
    if (timer) timer->StartTimer();
}

void GameManagerNinjaRun::PlayerController_PlayerDied() {
    GameOver();
}

void GameManagerNinjaRun::GameOver() {
    // A touched teammate kills twice (contact and trigger in one step): one game over.
    if (_gameState == ninja::GameState::GameOver) return;
    // The music plays on for one second under the game-over sound.
    Invoke("StopBackgroundMusic", 1.0f);
    if (SoundManagerNinja* s = SoundManagerNinja::Instance()) s->PlaySound(s->gameOver);
    SetGameState(ninja::GameState::GameOver);
    ++GameCount;
    if (timer) timer->StopTimer();
    // With an ad to show, the panel is held back until AfterAd reports; otherwise it appears at
    // once.
    if (gameSettings && gameSettings->adAvailable())
        gameSettings->showAd();
    else
        GameRunProtocol::ShowPanels({GameOverObject.get()});
    StartCoroutine(CaptureRoutine());
}

engine::Routine GameManagerNinjaRun::CaptureRoutine() {
    // Recording continues through this delay, so the clip includes the moments after the game
    // over.
    co_await engine::WaitForSeconds(kCaptureStopDelay);
    if (!_capture) {
        Debug::Log("ninja: no GIF recorder");
        co_return;
    }
    _capture->Stop();
    // The result may arrive after a restart has destroyed this manager, so the callback holds a
    // reference it can test instead of a bare pointer.
    engine::Ref<GameManagerNinjaRun> self(this);
    _capture->Generate(gifPath, [self](const engine::GifRecorderResult& r) {
        Debug::Log("capture results " + r.ToString());
        // On failure the share button stays hidden and the message stays as it was.
        if (!self || !r.ok) return;
        if (self->capturePreview) self->capturePreview->Play(r.path);
        if (self->GeneratingPreviewMsg) self->GeneratingPreviewMsg->SetActive(false);
        if (self->ShareButton) self->ShareButton->SetActive(true);
    });
}

void GameManagerNinjaRun::OnPlayerGameTimeOut() {
    Debug::Log("time out: the player leaves in 0.3 s");
    // A timeout handled here hides the player and leaves the game state unchanged.
    StartCoroutine(HidePlayerRoutine());
}

engine::Routine GameManagerNinjaRun::HidePlayerRoutine() {
    co_await engine::WaitForSeconds(kHidePlayerDelay);
    // Checked after the wait, because the player may have been destroyed meanwhile.
    if (player) {
        Debug::Log("hide player");
        player->SetActive(false);
    } else {
        Debug::Log("no player to hide");
    }
}

void GameManagerNinjaRun::RestartGame(float delay) {
    StartCoroutine(RestartRoutine(delay));
}

engine::Routine GameManagerNinjaRun::RestartRoutine(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Static, so the value survives the reload and the next manager's Start reads it.
    isRestart = true;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneName());
}

void GameManagerNinjaRun::AfterAd() {
    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in ninja");
}

void GameManagerNinjaRun::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in ninja");
    GameRunProtocol::ShowPanels({GameOverObject.get()});
}

void GameManagerNinjaRun::StopBackgroundMusic() {
    // Mirrors the check made when the music was started: without a background track there is
    // nothing to stop.
    if (SoundManagerNinja* s = SoundManagerNinja::Instance())
        if (s->background) s->StopMusic();
}

}  // namespace ninja

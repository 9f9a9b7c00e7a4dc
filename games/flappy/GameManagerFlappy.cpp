/*
 * Runs one game from the first obstacle to the results. Start clears the class-wide score and sets
 * up a repeating spawn; GameOver then starts a coroutine that waits and gives the run protocol
 * ShowResults as its callback. The other way to the results is AfterAd, which marks a flag that
 * Update polls, so GameEndAfterAd runs from the frame loop and not inside the AfterAd call.
 */
#include "games/flappy/GameManagerFlappy.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "shell/GameRunProtocol.h"

namespace flappy {

using engine::Debug;
using shell::GameRunProtocol;

int GameManagerFlappy::score = 0;

GameManagerFlappy::GameManagerFlappy() {
    // Invoke and InvokeRepeating below find their targets by these strings, so a renamed operation
    // must change in both places.
    ExposeOperation("CreateObjects", &GameManagerFlappy::CreateObjects);
    ExposeOperation("TriggerHighScoreCondition", &GameManagerFlappy::TriggerHighScoreCondition);
    ExposeOperation("GameEndAfterAd", &GameManagerFlappy::GameEndAfterAd);
}

void GameManagerFlappy::Start() {
    // The engine always paces frames at 60 per second; there is no rate to ask for.
    SetScore(0);
    GameRunProtocol::HidePanels({GameOverObject.get(), HighScoreTextObject.get()});
    InvokeRepeating("CreateObjects", kFirstSpawn, kSpawnPeriod);
    // A null result is only logged: play goes on, and EndRoutine later passes the null pointer to
    // End.
    gameSettings = GameRunProtocol::Register(*this);
    if (!gameSettings) Debug::Log("gamesettings is null");
    GameRunProtocol::StartCapture(gifShare.get());
}

void GameManagerFlappy::SetScore(int value) {
    score = value;
    if (scoreLabel) scoreLabel->text = std::to_string(score);
}

void GameManagerFlappy::CreateObjects() {
    ++createdObjects;
    if (objects.empty()) {
        Debug::Log("flappy: no obstacle template to spawn");
        return;
    }
    const float y = engine::Random::Range(kMinGapY, kMaxGapY);
    engine::Instantiate(objects, {kSpawnX, y, 0});
}

void GameManagerFlappy::Update() {
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
}

void GameManagerFlappy::GameOver() {
    // Two obstacle parts touched in one step end the game once.
    if (gameOver) return;
    gameOver = true;
    if (audioController) audioController->StopMusic();
    if (InGameUIObject) InGameUIObject->SetActive(false);
    StartCoroutine(EndRoutine());
}

engine::Routine GameManagerFlappy::EndRoutine() {
    co_await engine::WaitForSeconds(kEndDelay);
    // The callback holds a bare this, so the manager must still exist when End calls it.
    GameRunProtocol::End(gameSettings.get(), gifShare.get(), [this] { ShowResults(); });
}

void GameManagerFlappy::AfterAd() {
    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in flappy");
}

void GameManagerFlappy::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in flappy");
    ShowResults();
}

void GameManagerFlappy::ShowResults() {
    if (ResultScoreText) ResultScoreText->text = std::to_string(score);
    GameRunProtocol::ShowPanels({GameOverObject.get()});
    // A true result from SaveScore counts as a new best. If End calls back at once, the notice
    // comes 0.5 + 1.0 = 1.5 s after the crash.
    if (scoreManager && scoreManager->SaveScore(score))
        Invoke("TriggerHighScoreCondition", kHighScoreDelay);
    if (gifShare) gifShare->PreviewCapture();
}

void GameManagerFlappy::TriggerHighScoreCondition() {
    if (HighScoreTextObject) HighScoreTextObject->SetActive(true);
    if (audioController && audioController->audioSource && HighScoreAudioClip)
        audioController->audioSource->PlayOneShot(HighScoreAudioClip);
}

}  // namespace flappy

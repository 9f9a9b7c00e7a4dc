/*
 * Runs one game: a spawn loop that keeps rescheduling itself, and an end sequence that leads to
 * the results. Start arms the first CreateFood, and each call arms the next until GameOver cancels
 * it. GameOver acts once, waits in EndRoutine and passes ShowResults to the shared protocol as a
 * callback; after an advert the same step is reached through a flag set in AfterAd and checked in
 * Update.
 */
#include "games/chef/GameManager.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "games/chef/AudioManagerChef.h"
#include "shell/GameRunProtocol.h"

namespace chef {

using engine::Debug;
using shell::GameRunProtocol;

int GameManager::score = 0;

// Invoke finds methods by these strings, so a renamed operation must be changed here and at its
// Invoke calls.
GameManager::GameManager() {
    ExposeOperation("CreateFood", &GameManager::CreateFood);
    ExposeOperation("TriggerHighScoreCondition", &GameManager::TriggerHighScoreCondition);
    ExposeOperation("GameEndAfterAd", &GameManager::GameEndAfterAd);
}

void GameManager::Start() {
    gameSettings = GameRunProtocol::Register(*this);
    GameRunProtocol::HidePanels({GameOverObject.get(), ShareUI.get()});
    GameRunProtocol::StartCapture(gifShare.get());

    // The score is static and still holds the last game's value; going through SetScore also
    // refreshes the label.
    SetScore(0);
    speed = kStartSpeed;
    Invoke("CreateFood", kFirstSpawnDelay);

    float right = 5.0f * 9.0f / 16.0f;  // a portrait screen seen by a size-5 camera
    if (engine::Camera* cam = engine::Camera::main())
        right = cam->ViewportToWorldPoint({1, 0, 0}).x;
    // The fallback edge is 2.8125, so items spawn between -2.6125 and 2.6125. Mirroring the right
    // edge relies on the camera standing at x = 0.
    maxPos = right - 0.2f;
    minPos = -maxPos;
}

void GameManager::SetScore(int value) {
    score = value;
    if (scoreLabel) scoreLabel->text = std::to_string(score);
}

void GameManager::CreateFood() {
    // Counting first gives the first item order 1, in front of the chef's negative orders.
    ++createdFood;
    if (!objects.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(objects.size()));
        const float x = engine::Random::Range(minPos, maxPos);
        engine::GameObject* item =
            engine::Instantiate(objects[static_cast<size_t>(pick)], {x, kSpawnHeight, 0});
        // Later items are drawn over earlier ones.
        if (item)
            if (auto* sr = item->GetComponentInChildren<engine::SpriteRenderer>())
                sr->sortingOrder = createdFood;
    } else {
        Debug::Log("chef: no item templates to spawn");
    }
    // Zero counts as a multiple of 5, so the first spawn already cuts the interval from 2.5 to 2.4
    // s. It keeps shrinking on each spawn while the score rests on such a multiple, and holds at
    // other scores.
    if (score % 5 == 0) speed -= kSpeedStep;
    Invoke("CreateFood", speed);  // zero or below: the next frame
}

void GameManager::Update() {
    if (gameOver) CancelInvoke("CreateFood");
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
}

void GameManager::GameOver(bool timeup) {
    // A second end in the same game (a hazard and the countdown together) changes nothing.
    if (gameOver) return;
    // Set before anything else, this also stops GameTimerChef, which checks it every frame.
    gameOver = true;
    endedByTimeUp = timeup;
    CancelInvoke("CreateFood");
    if (InGameUIObject) InGameUIObject->SetActive(false);
    if (timeup && audioManagerChef) audioManagerChef->PlayTimeUpClip();
    StartCoroutine(EndRoutine());
}

engine::Routine GameManager::EndRoutine() {
    co_await engine::WaitForSeconds(kEndDelay);
    GameRunProtocol::End(gameSettings.get(), gifShare.get(), [this] { ShowResults(); });
}

void GameManager::AfterAd() {
    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in chef");
}

void GameManager::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in chef");
    ShowResults();
}

void GameManager::ShowResults() {
    // The cause was stored by GameOver because this runs later, possibly after an advert.
    if (ResultTitleText) ResultTitleText->text = endedByTimeUp ? "Time's up!" : "Kaboom!";
    if (ResultScoreText) ResultScoreText->text = std::to_string(score);
    GameRunProtocol::ShowPanels({GameOverObject.get(), ShareUI.get()});
    if (scoreManager && scoreManager->SaveScore(score))
        Invoke("TriggerHighScoreCondition", kHighScoreDelay);
    if (gifShare) gifShare->PreviewCapture();
}

void GameManager::TriggerHighScoreCondition() {
    if (HighScoreTextObject) HighScoreTextObject->SetActive(true);
    if (audioManagerChef) audioManagerChef->PlayHighScoreClip();
}

}  // namespace chef

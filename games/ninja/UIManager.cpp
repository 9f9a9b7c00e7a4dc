/*
 * Switches the run's screen parts on and off as the game state and player events arrive, and keeps
 * the score texts current. Start puts the start screen up, the Playing state replaces it with the
 * tutorial, the player's first action brings in the score, and GameOver schedules the result
 * screen. Events drive visibility and the score animation, while the numbers are polled from the
 * score keeper in Update.
 */
#include "games/ninja/UIManager.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/PlayerController.h"
#include "games/ninja/ScoreManagerNinja.h"

namespace ninja {

UIManager::UIManager() {
    ExposeOperation("OnClickRestart", &UIManager::OnClickRestart);
    // The name must match the string that OnGameStateChanged hands to Invoke.
    ExposeOperation("ShowGameOverScreen", &UIManager::ShowGameOverScreen);
}

void UIManager::Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

void UIManager::ShowScore(bool shown) {
    // Guarded here because gameObject() is reached through the reference before Show can test for
    // null.
    if (score) Show(&score->gameObject(), shown);
    Show(scorePanel, shown);
}

void UIManager::OnEnable() {
    // The events are static and outlive this display, so the connections are kept for OnDisable to
    // cut.
    m_state = GameManagerNinjaRun::GameStateChanged.Subscribe(this, &UIManager::OnGameStateChanged);
    m_score = ScoreManagerNinja::ScoreUpdated.Subscribe(this, &UIManager::OnScoreUpdated);
    m_started = PlayerController::PlayerStarted.Subscribe(this, &UIManager::OnPlayerStarted);
    m_timeOut = PlayerController::PlayerGameTimeOut.Subscribe(this, &UIManager::OnTimeOut);
}

void UIManager::OnDisable() {
    m_state.Disconnect();
    m_score.Disconnect();
    m_started.Disconnect();
    m_timeOut.Disconnect();
}

void UIManager::Start() {
    // Hides the parts first, so the start screen does not depend on what the scene left active.
    for (engine::GameObject* part :
         {header.get(), title.get(), newBestScore.get(), tapToStart.get(), restartBtn.get(),
          characterSelectBtn.get(), menuButtons.get(), dailyRewardBtn.get(),
          watchRewardedAdBtn.get(), tutorial.get()})
        Show(part, false);
    ShowScore(false);
    if (timeUpText) Show(&timeUpText->gameObject(), false);
    ShowStartScreen();
    // The manager may have started the run before this display started.
    if (GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance())
        if (gm->GameState() == GameState::Playing)
            OnGameStateChanged(GameState::Playing, GameState::Prepare);
}

void UIManager::ShowStartScreen() {
    Show(header, true);
    Show(title, true);
    Show(tapToStart, true);
    Show(menuButtons, true);
}

void UIManager::OnGameStateChanged(GameState now, GameState /*old*/) {
    if (now == GameState::Playing) {
        Show(header, true);
        Show(tutorial, true);
        Show(title, false);
        // The score stays hidden during the tutorial; OnPlayerStarted swaps the two.
        ShowScore(false);
        Show(tapToStart, false);
        Show(menuButtons, false);
        Show(dailyRewardBtn, false);
        Show(watchRewardedAdBtn, false);
    } else if (now == GameState::GameOver) {
        Invoke("ShowGameOverScreen", kGameOverScreenDelay);
    }
}

void UIManager::ShowGameOverScreen() {
    Show(tutorial, false);
    Show(title, false);
    Show(header, true);
    ShowScore(true);
    Show(restartBtn, true);
    Show(menuButtons, true);
    ScoreManagerNinja* scores = ScoreManagerNinja::Instance();
    // The flag describes the last AddScore and is read when this screen opens, after the delay.
    Show(newBestScore, scores && scores->HasNewHighScore);
}

void UIManager::OnPlayerStarted() {
    Show(characterSelectBtn, false);
    Show(tutorial, false);
    ShowScore(true);
}

void UIManager::OnScoreUpdated(int /*score*/) {
    if (scoreAnimator) scoreAnimator->Play("NewScore");
}

void UIManager::OnTimeOut() {
    if (timeUpText) Show(&timeUpText->gameObject(), true);
}

void UIManager::Update() {
    // Polling also picks up ScoreManagerNinja::Reset, which changes both numbers without raising
    // an event.
    ScoreManagerNinja* scores = ScoreManagerNinja::Instance();
    if (!scores) return;
    const std::string s = std::to_string(scores->Score);
    const std::string b = std::to_string(scores->HighScore);
    // Each text is written only when it differs, so an unchanged score does not touch it every
    // frame.
    if (score && score->text != s) score->text = s;
    if (resultScore && resultScore->text != s) resultScore->text = s;
    if (resultBest && resultBest->text != "Best: " + b) resultBest->text = "Best: " + b;
    if (bestScore && bestScore->text != b) bestScore->text = b;
}

void UIManager::OnClickRestart() {
    if (GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance()) gm->RestartGame(0.2f);
}

}  // namespace ninja

#include "games/invaders/PauseHandler.h"

#include "engine/GameObject.h"
#include "games/invaders/GameManager.h"

namespace Invaders {

PauseHandler::PauseHandler() { ExposeOperation("ShowButton", &PauseHandler::ShowButton); }

void PauseHandler::Start() {
    if (pauseButton) pauseButton->SetActive(false);
    if (pauseMenu) pauseMenu->SetActive(false);
}

void PauseHandler::EnableButton(float seconds) { Invoke("ShowButton", seconds); }

void PauseHandler::ShowButton() {
    if (pauseButton) pauseButton->SetActive(true);
}

void PauseHandler::DisableButton() {
    CancelInvoke("ShowButton");
    if (pauseButton) pauseButton->SetActive(false);
}

void PauseHandler::OnClickPause() {
    if (isPaused) return;
    isPaused = true;
    if (gameManager) gameManager->PauseCurrentRoundEntities();
    if (pauseMenu) pauseMenu->SetActive(true);
}

void PauseHandler::OnClickResume() {
    if (!isPaused) return;
    isPaused = false;
    if (pauseMenu) pauseMenu->SetActive(false);
    if (gameManager) gameManager->ResumeCurrentRoundEntities();
}

}  // namespace Invaders

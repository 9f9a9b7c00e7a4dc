/*
 * Switches a round between running and paused, with isPaused as the guard that makes a repeated
 * Pause or Resume do nothing. Both pass the change to the game manager and the music, then swap
 * the menu with the objects listed for hiding. The button starts unusable and waits for
 * EnableButton. References to the manager, best score and music are shared by all handlers and
 * looked up again only when empty.
 */
#include "games/invaders/PauseHandler.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/invaders/BGMAudioPlayer.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/RoundPersistentScore.h"
#include "games/invaders/Score.h"

namespace Invaders {
using namespace engine;

void PauseHandler::FindReferences() {
    if (!GAME_MANAGER)
        if (GameObject* gc = GameObject::FindWithTag(Tags::GameController))
            GAME_MANAGER = gc->GetComponent<GameManager>();
    if (!HIGH_SCORE)
        if (GameObject* rp = GameObject::FindWithTag(Tags::RoundPersistent))
            HIGH_SCORE = rp->GetComponent<RoundPersistentScore>();
    if (!BGM_AUDIO) BGM_AUDIO = Engine::Get().FindObjectOfType<BGMAudioPlayer>();
}

void PauseHandler::Awake() { FindReferences(); }

void PauseHandler::Start() {
    // Tries again for whatever was not found during Awake.
    FindReferences();
    if (pauseMenu) pauseMenu->SetActive(false);
    isPaused = false;
    if (pauseButton) pauseButton->interactable = false;
}

void PauseHandler::EnableButton(float seconds) {
    // At most one timer is pending, so an earlier, shorter delay cannot enable the button ahead of
    // the latest request.
    if (m_Enable.running()) StopCoroutine(m_Enable);
    if (seconds > 0) {
        m_Enable = StartCoroutine(EnableAfter(seconds));
    } else if (pauseButton) {
        pauseButton->interactable = true;
    }
}

Routine PauseHandler::EnableAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    if (pauseButton) pauseButton->interactable = true;
}

void PauseHandler::DisableButton() {
    // Without this a pending delay would switch the button back on later.
    if (m_Enable.running()) StopCoroutine(m_Enable);
    if (pauseButton) pauseButton->interactable = false;
}

void PauseHandler::Pause() {
    if (isPaused) return;
    // A last attempt to fill empty references; one that is still missing skips its own step and
    // the menu opens anyway.
    FindReferences();
    if (GAME_MANAGER) GAME_MANAGER->PauseCurrentRoundEntities();
    if (BGM_AUDIO) BGM_AUDIO->SetVolume(0.3f, VOLUME_LERP_SECONDS);
    // The index counts from 0, so index 0 shows as round 1.
    if (currentRoundText && GAME_MANAGER)
        currentRoundText->text = std::to_string(GAME_MANAGER->currentRoundIndex() + 1);
    if (highestRoundText && HIGH_SCORE) highestRoundText->text = std::to_string(HIGH_SCORE->highestRound);
    if (pointsText && scoreHandler) pointsText->text = std::to_string(scoreHandler->score);
    if (pauseMenu) pauseMenu->SetActive(true);
    for (auto& o : objectsToHide)
        if (o) o->SetActive(false);
    isPaused = true;
}

void PauseHandler::Resume() {
    if (!isPaused) return;
    if (GAME_MANAGER) GAME_MANAGER->ResumeCurrentRoundEntities();
    if (BGM_AUDIO) BGM_AUDIO->SetVolume(1.0f, VOLUME_LERP_SECONDS);
    if (pauseMenu) pauseMenu->SetActive(false);
    for (auto& o : objectsToHide)
        if (o) o->SetActive(true);
    isPaused = false;
}

}  // namespace Invaders

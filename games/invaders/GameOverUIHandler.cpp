/*
 * Start hides the panel until Show runs. Show pauses the round first, gathers round, record and
 * points from the manager, the tagged persistent object and the scene's Score, then swaps the
 * panel in for the listed objects.
 */
#include "games/invaders/GameOverUIHandler.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "games/invaders/BGMAudioPlayer.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/RoundPersistentScore.h"
#include "games/invaders/Score.h"

namespace Invaders {

void GameOverUIHandler::Start() {
    // If Show has already run, a late Start must not close the panel again.
    if (panel && !m_Shown) panel->SetActive(false);
}

void GameOverUIHandler::Show() {
    m_Shown = true;
    if (gameManager) gameManager->PauseCurrentRoundEntities();
    int reached = gameManager ? gameManager->currentRoundIndex() + 1 : 1;
    // Index 2 reads as round 3; after the last of 8 rounds the count, 8, is used.
    if (gameManager && gameManager->roundsComplete()) reached = gameManager->roundCount();
    if (roundText) roundText->text = std::to_string(reached);
    int best = 0;
    if (engine::GameObject* o = engine::GameObject::FindWithTag(Tags::RoundPersistent))
        if (auto* store = o->GetComponent<RoundPersistentScore>()) best = store->highestRound;
    if (bestText) bestText->text = "Best: " + std::to_string(best) + (best == 1 ? " wave" : " waves");
    if (scoreText)
        if (auto* s = engine::Engine::Get().FindObjectOfType<Score>())
            scoreText->text = std::to_string(s->score) + " points";
    if (auto* bgm = engine::Engine::Get().FindObjectOfType<BGMAudioPlayer>()) bgm->PlayGameOverBGM();
    if (panel) panel->SetActive(true);
    for (auto& o : objectsToHide)
        if (o) o->SetActive(false);
}

}  // namespace Invaders

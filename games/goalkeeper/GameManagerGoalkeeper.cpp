/*
 * Chains the match together from coroutines: ShootBall serves and shoots one ball, a call to
 * GoalSaved or GoalScored settles it, and both end in ContinueGame, which starts the next
 * ShootBall or GameOver. No loop drives the kicks, so one that is never settled holds the match
 * where it is. currentKick is shared by these steps and names the kick in play until ContinueGame
 * raises it, which is why the result is drawn before that call. Scene references may be unset; the
 * steps that need them are then skipped.
 */
#include "games/goalkeeper/GameManagerGoalkeeper.h"

#include "characters/InGameCustomSpriteController.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "games/goalkeeper/Ball.h"
#include "games/goalkeeper/Goal.h"
#include "games/goalkeeper/GoalDisplay.h"
#include "games/goalkeeper/Goalkeeper.h"
#include "games/goalkeeper/SoundManagerGoalkeeper.h"
#include "shell/GameRunProtocol.h"

namespace goalkeeper {

using engine::Debug;
using shell::GameRunProtocol;

// maxKicks is const and can be set only here. BuildHud makes a row of seven result images to
// match, so the two numbers change together.
GameManagerGoalkeeper::GameManagerGoalkeeper() : maxKicks(7) {
    ExposeOperation("ContinueGame", &GameManagerGoalkeeper::ContinueGame);
    ExposeOperation("GameEndAfterAd", &GameManagerGoalkeeper::GameEndAfterAd);
}

void GameManagerGoalkeeper::Start() {
    gameSettings = GameRunProtocol::Register(*this);
    if (!gameSettings) Debug::Log("gamesettings is null");
    GameRunProtocol::HidePanels({GameOverObject.get(), ResultsPanel.get()});
    if (CustomSpriteControl)
        customSprites =
            CustomSpriteControl->GetSpriteList(shell::GameSettings::MaxCustomSprites, true, false);
    // An empty list is fine here: the crowd then keeps the faces the scene gave it.
    SetCrowdFaces(customSprites);
    GameRunProtocol::StartCapture(gifShare.get());
    currentGameStatus = GameStatus::NOTSTARTED;
    if (GoalsSavedText) GoalsSavedText->gameObject().SetActive(false);
    StartCoroutine(ShootBall(0));
}

void GameManagerGoalkeeper::SetCrowdFaces(const std::vector<engine::SpritePtr>& faces) {
    // Without faces the random range would be empty and faces.size() - 1 would wrap round to a
    // huge index.
    if (faces.empty()) return;
    const bool oneEach = faces.size() == crowdSprites.size();
    for (size_t i = 0; i < crowdSprites.size(); ++i) {
        engine::GameObject* figure = crowdSprites[i].get();
        auto* sr = figure ? figure->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!sr) continue;
        // With 5 faces for 5 figures, figure 2 gets face 2. With 3 faces for 5 figures each figure
        // draws from 0 to 2, so faces repeat.
        const size_t pick =
            oneEach ? i
                    : static_cast<size_t>(engine::Random::Range(0, static_cast<int>(faces.size())));
        sr->sprite = faces[std::min(pick, faces.size() - 1)];
    }
}

void GameManagerGoalkeeper::Update() {
    // AfterAd only marks the flag; the results are then opened from here, in the frame loop, not
    // inside the callback.
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
}

engine::Routine GameManagerGoalkeeper::ShootBall(float seconds) {
    if (seconds > 0) co_await engine::WaitForSeconds(seconds);
    currentGameStatus = GameStatus::INROUND;
    if (BallShadow) BallShadow->SetActive(true);
    // Inside this class the string member Ball hides the component class of the same name, hence
    // the qualified goalkeeper::Ball below.
    if (Ball.empty()) {
        Debug::Log("goalkeeper: no ball template");
    } else {
        currentBall = engine::Instantiate(Ball);
        // On the spot from its first frame (its own start puts it there again).
        if (auto* ball = currentBall ? currentBall->GetComponent<goalkeeper::Ball>() : nullptr)
            currentBall->transform().SetPosition(ball->startPos);
    }
    if (soundManager) soundManager->PlayWhistle();
    co_await engine::WaitForSeconds(kKickDelay);
    if (BallShadow) BallShadow->SetActive(false);
    // The ball is looked up again because three seconds have passed since it was made. finalPos is
    // set before the status, so a ball in KICKING already has its target.
    if (currentBall && goal) {
        if (auto* ball = currentBall->GetComponent<goalkeeper::Ball>()) {
            const engine::Vec3 target = goal->GetRandomPosition();
            ball->finalPos = target;
            ball->currentBallStatus = BallStatus::KICKING;
        }
    }
    if (soundManager) soundManager->PlayBallKick();
}

void GameManagerGoalkeeper::GoalSaved() {
    currentGameStatus = GameStatus::INBETWEENROUND;
    if (soundManager) {
        soundManager->PlayBallKick();
        soundManager->PlaySaved();
    }
    if (CrowdAnimator) CrowdAnimator->SetTrigger("saved");
    if (SavedTitleAnimator) SavedTitleAnimator->SetTrigger("enabled");
    if (goalDisplay) goalDisplay->SetGoalStatus(currentKick, false);
    if (keeper) keeper->GoalkeeperStand();
    ++goalSaved;
    Debug::Log("current goal saved: " + std::to_string(goalSaved));
    ContinueGame();
}

void GameManagerGoalkeeper::GoalScored() {
    currentGameStatus = GameStatus::INBETWEENROUND;
    if (soundManager) {
        soundManager->PlayHitNet();
        soundManager->PlayMissed();
    }
    if (goalDisplay) goalDisplay->SetGoalStatus(currentKick, true);
    if (keeper) keeper->GoalkeeperStand();
    ContinueGame();
}

void GameManagerGoalkeeper::ContinueGame() {
    // Kicks count from 1, so with seven kicks 6 goes on to kick 7, and 7 ends the game.
    if (currentKick >= maxKicks) {
        StartCoroutine(GameOver());
        return;
    }
    ++currentKick;
    Debug::Log("current kick " + std::to_string(currentKick));
    StartCoroutine(ShootBall(kNextKickDelay));
}

std::string GameManagerGoalkeeper::ResultLine(int saved, int kicks) {
    // A win needs more saves than goals: 4 of 7 leaves 3 goals and wins, 3 of 7 leaves 4 and
    // loses. An even split would lose too.
    const std::string head =
        kicks - saved < saved ? "You Win! Goals Saved: " : "Boo! Goals Saved: ";
    return head + std::to_string(saved) + "/" + std::to_string(kicks);
}

engine::Routine GameManagerGoalkeeper::GameOver() {
    if (soundManager) soundManager->PlayFinalWhistle();
    co_await engine::WaitForSeconds(kGameOverDelay);
    Debug::Log("game over");
    GameRunProtocol::ShowPanels({ResultsPanel.get()});
    if (GoalsSavedText) {
        GoalsSavedText->gameObject().SetActive(true);
        GoalsSavedText->text = ResultLine(goalSaved, maxKicks);
    }
    // The callback captures this, so the manager must still exist when it is called.
    GameRunProtocol::End(gameSettings.get(), gifShare.get(), [this] { ShowResults(); });
}

void GameManagerGoalkeeper::AfterAd() {
    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in goalkeeper");
}

void GameManagerGoalkeeper::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in gk");
    ShowResults();
}

void GameManagerGoalkeeper::ShowResults() {
    GameRunProtocol::ShowResults({GameOverObject.get()}, gifShare.get());
}

}  // namespace goalkeeper

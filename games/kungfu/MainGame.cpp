/*
 * Runs the match from its opening message to its results panel. Start looks up the helpers, hides
 * the result panels and begins the capture; the end sequence hides the in-game displays, stops the
 * music and hands ShowResults to the shared run protocol as a callback. After an advert the
 * results come by a second path: AfterAd raises a flag, and Update takes it and reaches the same
 * ShowResults through GameEndAfterAd.
 */
#include "games/kungfu/MainGame.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "games/kungfu/AudioControllerKungFu.h"
#include "games/kungfu/SoulPointDisplay.h"
#include "games/kungfu/WarningMsg.h"
#include "shell/GameRunProtocol.h"

namespace kungfu {

using engine::Debug;
using engine::GameObject;
using shell::GameRunProtocol;

namespace {

void KungFuSetText(engine::GameObject* obj, const std::string& text) {
    if (!obj) return;
    if (auto* t = obj->GetComponent<engine::Text>()) t->text = text;
}

}  // namespace

MainGame::MainGame() {
    // ShowResults schedules this method by the same string, so a rename has to change both places.
    ExposeOperation("TriggerWinCondition", &MainGame::TriggerWinCondition);
    ExposeOperation("GameEndAfterAd", &MainGame::GameEndAfterAd);
}

void MainGame::Start() {
    if (GameObject* hub = GameObject::Find("GameSettings")) {
        gameSettings = hub->GetComponent<shell::GameSettings>();
        if (gameSettings) {
            gameSettings->setGameController(this);
            Debug::Log("set game controller to kunfu");
        }
    }
    if (!gameSettings) Debug::Log("game settings null");

    _her = GameObject::FindWithTag("Her");
    if (GameObject* o = GameObject::Find("GameStatusMSG"))
        _gameStatusMsg = o->GetComponent<WarningMsg>();
    if (GameObject* o = GameObject::Find("AudioControllerKungFu"))
        audioController = o->GetComponent<AudioControllerKungFu>();
    if (GameObject* o = GameObject::Find("ScoreManager"))
        scoreManager = o->GetComponent<shell::ScoreManager>();
    if (GameObject* o = GameObject::Find("TextSoulPoint"))
        _soulPointDisplay = o->GetComponent<SoulPointDisplay>();

    if (audioController) audioController->PlayReadySound();
    if (_gameStatusMsg) {
        _gameStatusMsg->ActivateMsgWithText("Ready?!\nProtect the VIP!");
        _gameStatusMsg->DeactivateMsgAfterSeconds(2);
    }
    GameRunProtocol::HidePanels(
        {GameOverObject.get(), HighScoreText.get(), HighScoreTextNum.get(), ShareUI.get()});
    GameRunProtocol::StartCapture(gifShare.get());
}

void MainGame::Update() {
    if (gameEndAfterAd) Debug::Log("in update afterad true");
    // The flag carries the advert's end over to the frame update, so the results are built here
    // and not inside the AfterAd callback.
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
}

int MainGame::Souls() const {
    // Without a soul display the score counts as 0, so the results can still be shown.
    return _soulPointDisplay ? _soulPointDisplay->GetScore() : 0;
}

// Neither checks nor sets IsGameEnd: the caller sets it first and calls this once per match, since
// a second call would run the whole end sequence again.
void MainGame::TriggerLoseCondition(bool timeUp) {
    GameRunProtocol::HidePanels(
        {WarningHUD.get(), WarningMSG.get(), GameStatusMSG.get(), InGameUIObject.get()});
    if (audioController) {
        audioController->PlayGameEndSound();
        audioController->StopMusic();
    }
    GameRunProtocol::End(gameSettings.get(), gifShare.get(), [this] { ShowResults(); });

    // Only the panel's title and the VIP's fate depend on the cause: when time runs out the VIP
    // stays in the scene, otherwise she vanishes.
    if (timeUp) {
        if (GameOverText) GameOverText->text = "Time's Up";
    } else {
        if (GameOverText) GameOverText->text = "Game Over";
        if (GameObject* her = _her.get()) {
            if (!FXHerDisappear.empty()) {
                GameObject* fx = engine::Instantiate(FXHerDisappear, her->transform().position());
                if (fx) engine::Destroy(fx, kHerFxLifetime);
            }
            // The effect is created at her position first and lives 0.5 seconds, so it covers her
            // removal at 0.2 seconds and plays on for about 0.3 more.
            engine::Destroy(her, kHerDestroyDelay);
        }
    }
}

void MainGame::AfterAd() {
    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in kungfu");
}

void MainGame::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in kungfu");
    ShowResults();
}

void MainGame::ShowResults() {
    GameRunProtocol::ShowPanels({GameOverObject.get()});
    const int souls = Souls();
    // A true result means a new high score: the score line then waits 1.5 seconds for
    // TriggerWinCondition, while the panel and share controls appear without that delay.
    if (scoreManager && scoreManager->SaveScore(souls)) {
        Invoke("TriggerWinCondition", kHighScoreDelay);
    } else {
        // Overwrites the label's own text, which is why this happens only when there is no new
        // high score to announce.
        KungFuSetText(HighScoreText.get(), "Score: ");
        KungFuSetText(HighScoreTextNum.get(), std::to_string(souls));
        GameRunProtocol::ShowPanels({HighScoreText.get(), HighScoreTextNum.get()});
    }
    GameRunProtocol::ShowResults({ShareUI.get()}, gifShare.get());
}

void MainGame::TriggerWinCondition() {
    if (audioController) audioController->PlayHighscoreSound();
    KungFuSetText(HighScoreTextNum.get(), std::to_string(Souls()));
    GameRunProtocol::ShowPanels({HighScoreText.get(), HighScoreTextNum.get()});
}

}  // namespace kungfu

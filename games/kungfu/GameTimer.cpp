/*
 * Turns scene time into a countdown each frame and, when the rounded value reaches 0, marks the
 * match as ended on MainGame, triggers its lose condition and shows a message.
 */
#include "games/kungfu/GameTimer.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "games/kungfu/MainGame.h"
#include "games/kungfu/WarningMsg.h"

namespace kungfu {

using engine::GameObject;

void GameTimer::Start() {
    _text = GetComponent<engine::Text>();
    if (GameObject* o = GameObject::FindWithTag("MainGame"))
        _mainGame = o->GetComponent<MainGame>();
    if (GameObject* o = GameObject::Find("WarningMSG")) _warningMsg = o->GetComponent<WarningMsg>();
}

int GameTimer::Rounded(float remaining) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(remaining));
}

void GameTimer::Update() {
    if (!_mainGame || _mainGame->IsGameEnd) return;
    const float remaining = levelSeconds - engine::Time::timeSinceLevelLoad();
    const int shown = Rounded(remaining);
    if (_text) _text->text = std::to_string(shown);
    // With 60 seconds this is reached at 59.5, not 60: the 0.5 left is a tie and rounds to the
    // even 0.
    if (shown <= 0 && !_isEndOfLevel) {
        _isEndOfLevel = true;
        _mainGame->IsGameEnd = true;
        _mainGame->TriggerLoseCondition(true);
        if (_warningMsg) _warningMsg->ActivateMsgWithText("Time is up!");
    }
}

}  // namespace kungfu

/*
 * Runs the countdown from a warning to a lost match. StartWarning sets a due time, Update raises
 * the overlay's alpha until that time and then calls EndGameLose, and StopWarning clears the due
 * time so that the loss can't follow. Without an object tagged "Her", Update neither fades nor
 * ends the match.
 */
#include "games/kungfu/WarningHUD.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "games/kungfu/MainGame.h"
#include "games/kungfu/WarningMsg.h"

namespace kungfu {

using engine::GameObject;

void WarningHUD::Start() {
    _warningHUD = GetComponent<engine::Image>();
    if (_warningHUD) _current_color = _warningHUD->color;
    _her = GameObject::FindWithTag("Her");
    if (GameObject* o = GameObject::FindWithTag("MainGame"))
        _mainGame = o->GetComponent<MainGame>();
    if (GameObject* o = GameObject::Find("WarningMSG")) _warningMsg = o->GetComponent<WarningMsg>();
}

void WarningHUD::StartWarning() {
    // Repeated calls must not push the due time back while a warning runs.
    if (_IsOnWarning) return;
    _IsOnWarning = true;
    _fadeInDueTime = engine::Time::timeSinceLevelLoad() + FadeInDuration;
    if (_warningMsg) _warningMsg->ActivateMsgWithText("Enemy is too close to the VIP!");
}

void WarningHUD::StopWarning() {
    _IsOnWarning = false;
    _fadeInDueTime = 0;
    _current_color.a = 0;
    AnimateWarningHUD();
    if (_warningMsg) _warningMsg->DeactivateMsg();
}

void WarningHUD::Update() {
    if (!_her) return;
    const float now = engine::Time::timeSinceLevelLoad();
    if (now < _fadeInDueTime) {
        // A frame of 0.03 s with a duration of 3 s adds 0.01 alpha; a zero duration avoids the
        // division.
        const float step = FadeInDuration > 0 ? engine::Time::deltaTime() / FadeInDuration : 1;
        _current_color.a += std::clamp(step, 0.0f, kMaxAlphaStep);
        AnimateWarningHUD();
    } else if (_fadeInDueTime > 0) {
        EndGameLose();
    }
}

void WarningHUD::EndGameLose() {
    // The due time stays set after a loss, so Update comes here again each frame; IsGameEnd lets
    // the first call through.
    if (!_mainGame || _mainGame->IsGameEnd) return;
    _current_color.a = kLostAlpha;
    AnimateWarningHUD();
    _mainGame->IsGameEnd = true;
    _mainGame->TriggerLoseCondition(false);
}

void WarningHUD::AnimateWarningHUD() {
    if (_warningHUD) _warningHUD->color = _current_color;
}

}  // namespace kungfu

/*
 * Shows and hides one text by tweening its colour between the scene's colour and the same colour
 * at alpha 0. Awake records both colours and hides the text, so it must run before a message is
 * activated. Both directions go through FadeTo, which keeps a single fade running on the object.
 */
#include "games/kungfu/WarningMsg.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Text.h"

namespace kungfu {

void WarningMsg::Awake() {
    _warningMsg = GetComponent<engine::Text>();
    engine::Debug::Log("warning msg comp is " + name());
    if (!_warningMsg) return;
    _warningMsg->text.clear();
    _warningMsgColorAlpha = _warningMsg->color;
    // Keeping red, green and blue the same means a fade changes nothing but the opacity.
    _warningMsgColorNoAlpha = _warningMsgColorAlpha.WithAlpha(0);
    _warningMsg->color = _warningMsgColorNoAlpha;
}

void WarningMsg::ActivateMsgWithText(const std::string& txt) {
    if (!_warningMsg) return;
    _warningMsg->text = txt;
    FadeTo(_warningMsgColorAlpha, kFadeInSeconds, true);
}

void WarningMsg::DeactivateMsg() {
    if (!_warningMsg) return;
    // Hidden already with nothing under way: a new fade would change nothing.
    if (_warningMsg->color.a <= 0 && !engine::Tween::IsTweening(&gameObject())) return;
    FadeTo(_warningMsgColorNoAlpha, kFadeOutSeconds, false);
}

void WarningMsg::FadeTo(engine::Color target, float seconds, bool eased) {
    // The latest fade takes over from one still running.
    engine::Tween::Cancel(&gameObject());
    // The tween starts from the colour of the moment, so an interrupted fade carries on without a
    // jump.
    engine::Tween t = engine::Tween::Color(&gameObject(), target, seconds);
    if (eased) t.SetEase(engine::Ease::InOutCubic);
}

void WarningMsg::DeactivateMsgAfterSeconds(int seconds) {
    StartCoroutine(DeactivateMsgAfter(seconds));
}

engine::Routine WarningMsg::DeactivateMsgAfter(int seconds) {
    co_await engine::WaitForSeconds(seconds);
    DeactivateMsg();
}

}  // namespace kungfu

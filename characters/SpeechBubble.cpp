/*
 * Hides the hint with a coroutine that waits, then deactivates the object.
 */
#include "characters/SpeechBubble.h"

namespace characters {

void SpeechBubble::Start() {
    SpeechBubbleObject = &gameObject();
    StartCoroutine(HideAfter(DeactivateTime));
}

void SpeechBubble::DeactivateMsg() {
    if (SpeechBubbleObject) SpeechBubbleObject->SetActive(false);
}

void SpeechBubble::DeactivateMsgAfterSeconds(int seconds) {
    // May be called before Start has run, so the object is taken here too.
    if (!SpeechBubbleObject) SpeechBubbleObject = &gameObject();
    StartCoroutine(HideAfter(seconds));
}

engine::Routine SpeechBubble::HideAfter(int seconds) {
    co_await engine::WaitForSeconds(seconds);
    DeactivateMsg();
}

}  // namespace characters

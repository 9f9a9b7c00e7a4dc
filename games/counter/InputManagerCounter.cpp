/*
 * Turns button operations and key presses into changes of one count. Both routes end in ClickAdd
 * or ClickMinus, which ask the manager first, then move the hand, then change the count and redraw
 * its text. A refused tap leaves the hand and the count as they were.
 */
#include "games/counter/InputManagerCounter.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "games/counter/GameManagerCounter.h"

namespace counter {

using engine::Input;
using engine::KeyCode;

InputManagerCounter::InputManagerCounter() {
    ExposeOperation("ClickAdd", &InputManagerCounter::ClickAdd);
    ExposeOperation("ClickMinus", &InputManagerCounter::ClickMinus);
    ExposeOperation("ResetCount", &InputManagerCounter::ResetCount);
    ExposeOperation("HideControls", &InputManagerCounter::HideControls);
}

void InputManagerCounter::Start() {
    ShowCount();
}

void InputManagerCounter::Update() {
    // Two plus keys pressed in the same frame add one, not two. Plus runs before minus, so
    // pressing both at 0 goes to 1 and back to 0.
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::Plus)) ClickAdd();
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::Minus)) ClickMinus();
}

bool InputManagerCounter::Accepted() {
    // Without a manager each tap is refused.
    return gm && gm->ClickCounter();
}

void InputManagerCounter::TapHand() {
    if (!HandAnimator) return;
    // Back to the rest pose first, so a quick second tap restarts the motion.
    if (HandAnimator->controller) HandAnimator->Play(HandAnimator->controller->defaultState());
    HandAnimator->SetTrigger(kClickTrigger);
}

void InputManagerCounter::ClickAdd() {
    if (!Accepted()) return;
    TapHand();
    CurrentCount += 1;
    ShowCount();
}

void InputManagerCounter::ClickMinus() {
    if (!Accepted()) return;
    TapHand();
    // At 0 an accepted minus still moves the hand, but the number stays.
    if (CurrentCount > 0) {
        CurrentCount -= 1;
        ShowCount();
    }
}

void InputManagerCounter::ResetCount() {
    CurrentCount = 0;
    ShowCount();
}

void InputManagerCounter::HideControls() {
    if (Controls) Controls->SetActive(false);
    if (Hand) Hand->SetActive(false);
}

void InputManagerCounter::ShowCount() {
    if (CounterText) CounterText->text = std::to_string(CurrentCount);
}

}  // namespace counter

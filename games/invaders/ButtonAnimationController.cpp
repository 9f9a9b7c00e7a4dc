/*
 * Plays the button entrance whenever the component is enabled: the buttons are shrunk to nothing,
 * then Entrance starts one Pop coroutine per button and finally raises the event. Disabling
 * shrinks them again.
 */
#include "games/invaders/ButtonAnimationController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace Invaders {
using namespace engine;

void ButtonAnimationController::Reset() {
    m_Complete = false;
    for (auto* list : {&buttonLeftAnimators, &buttonRightAnimators})
        for (auto& b : *list)
            if (b) b->transform().SetLocalScale({0, 0, 1});
}

void ButtonAnimationController::OnEnable() {
    Reset();
    StartCoroutine(Entrance());
}

void ButtonAnimationController::OnDisable() { Reset(); }

Routine ButtonAnimationController::Entrance() {
    // The longer column sets the number of steps: with 3 left and 2 right buttons, the third step
    // pops a left one alone.
    const size_t n = std::max(buttonLeftAnimators.size(), buttonRightAnimators.size());
    for (size_t i = 0; i < n; ++i) {
        if (i < buttonLeftAnimators.size()) StartCoroutine(Pop(buttonLeftAnimators[i]));
        if (i < buttonRightAnimators.size()) StartCoroutine(Pop(buttonRightAnimators[i]));
        co_await WaitForSeconds(delayBetweenAnimations);
    }
    co_await WaitForSeconds(SETTLE_SECONDS);
    // Set before the event, so a handler that asks complete() gets true.
    m_Complete = true;
    OnAnimationComplete.Invoke();
}

Routine ButtonAnimationController::Pop(Ref<GameObject> button) {
    // A small overshoot, then settle at full size.
    for (float t = 0; t < POP_SECONDS; t += Time::deltaTime()) {
        if (!button) co_return;
        const float k = t / POP_SECONDS;
        // Climbs to 1.12 at k 0.7, then eases back to 1: k 0.35 gives 0.56 and k 0.85 gives 1.06.
        const float s = k < 0.7f ? k / 0.7f * 1.12f : 1.12f - (k - 0.7f) / 0.3f * 0.12f;
        button->transform().SetLocalScale({s, s, 1});
        co_await NextFrame();
    }
    // The last frame of the loop falls short of k 1, so the exact size is set here.
    if (button) button->transform().SetLocalScale({1, 1, 1});
}

}  // namespace Invaders

/*
 * Steps an animation clip by hand, posing the object from elapsed unscaled time until the clip
 * ends.
 */
#include "games/whackamole/WAMAnimateUI.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/AnimationClip.h"

namespace whackamole {

void WAMAnimateUI::Awake() {
    currentTime = engine::Time::unscaledTime();
    previousTime = currentTime;
}

void WAMAnimateUI::OnEnable() {
    if (playOnEnabled) PlayAnimation();
}

void WAMAnimateUI::PlayAnimation() {
    if (!introAnimation) return;
    animationTime = 0;
    currentTime = engine::Time::unscaledTime();
    // Restarting the clock here keeps time spent disabled or idle out of the first step.
    previousTime = currentTime;
    deltaTime = 0;
    isAnimating = true;
    introAnimation->Sample(gameObject(), 0);
}

void WAMAnimateUI::Update() {
    if (!isAnimating || !introAnimation) return;
    currentTime = engine::Time::unscaledTime();
    deltaTime = currentTime - previousTime;
    previousTime = currentTime;
    introAnimation->Sample(gameObject(), animationTime);
    animationTime += static_cast<float>(deltaTime);
    if (animationTime >= introAnimation->length) {
        // The last step usually overshoots: with length 1, going from 0.98 to 1.01 still ends on
        // the exact pose at 1.
        introAnimation->Sample(gameObject(), introAnimation->length);
        isAnimating = false;
    }
}

}  // namespace whackamole

/*
 * Animates the coin with two coroutines started together, one turning it and one moving its
 * height. GoUp ends the bobbing through `stop` and hands the position to a tween, while the spin
 * carries on.
 */
#include "games/ninja/CoinController.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"

namespace ninja {

using engine::Vec3;

void CoinController::Start() {
    StartCoroutine(Spin());
    StartCoroutine(Bounce());
}

engine::Routine CoinController::Spin() {
    for (;;) {
        Vec3 e = transform().localEulerAngles();
        e.y += kSpinPerFrame;
        // Keeps the angle below 360: 359 + 2 becomes 1.
        if (e.y >= 360) e.y -= 360;
        transform().SetLocalEulerAngles(e);
        co_await engine::NextFrame();
    }
}

engine::Routine CoinController::Bounce() {
    while (!stop) {
        const float start = transform().position().y;
        for (int half = 0; half < 2 && !stop; ++half) {
            const float from = half == 0 ? start : start + kBobHeight;
            const float to = half == 0 ? start + kBobHeight : start;
            for (float t = 0; t < kBobHalfSeconds && !stop;) {
                co_await engine::NextFrame();
                t += engine::Time::deltaTime();
                Vec3 p = transform().position();
                // Capping the fraction at 1 ends a full half exactly on its goal, so a long frame
                // can't make the height drift.
                p.y = from + (to - from) * std::min(t / kBobHalfSeconds, 1.0f);
                transform().SetPosition(p);
            }
        }
    }
}

void CoinController::GoUp() {
    // Set before the tween starts, since the bobbing would otherwise keep overwriting its height.
    stop = true;
    const Vec3 p = transform().position();
    engine::Tween::Move(&gameObject(), {p.x, p.y + 3, p.z}, 0.5f);
}

}  // namespace ninja

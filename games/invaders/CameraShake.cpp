/*
 * Runs each shake as its own coroutine, which moves the camera to a new random offset every frame
 * until its time is up.
 */
#include "games/invaders/CameraShake.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Invaders {
using namespace engine;

float CameraShake::Strength(float elapsed, float duration, float magnitude) {
    if (duration <= 0) return 0;
    // At or below 0 for the first three quarters, then rising to 1: at 0.9 s of a 1 s shake p is
    // 0.6, which leaves 40% of the magnitude.
    const float p = elapsed / duration * 4 - 3;
    return magnitude * (p < 0 ? 1 : 1 - std::min(p, 1.0f));
}

void CameraShake::Begin(float duration, float magnitude) {
    StartCoroutine(Shake(duration * globalDurDampener, magnitude * globalMagDampener));
}

Routine CameraShake::Shake(float duration, float magnitude) {
    ++m_Running;
    const Vec3 rest = transform().position();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        const float m = Strength(elapsed, duration, magnitude);
        transform().SetPosition({Random::Range(-1.0f, 1.0f) * m, Random::Range(-1.0f, 1.0f) * m, rest.z});
        co_await NextFrame();
    }
    transform().SetPosition(rest);
    --m_Running;
}

}  // namespace Invaders

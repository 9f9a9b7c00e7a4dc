#pragma once
// Shakes the camera it sits on: full strength for the first three quarters of the shake, then
// fading out; the camera rests at x = 0, y = 0, and the shake's offsets are from there.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Invaders {

class CameraShake : public engine::Component {
  public:
    /// Scales every shake's magnitude.
    float globalMagDampener = 0.8f;
    /// Scales every shake's duration.
    float globalDurDampener = 1.0f;

    /// Shakes for `duration` seconds by up to `magnitude` world units (both dampened).
    /// Several shakes may run at once.
    void Begin(float duration, float magnitude);
    /// The strength at `elapsed` of a shake of `duration` and (dampened) `magnitude`.
    static float Strength(float elapsed, float duration, float magnitude);
    int running() const { return m_Running; }

  private:
    engine::Routine Shake(float duration, float magnitude);
    int m_Running = 0;
};

}  // namespace Invaders

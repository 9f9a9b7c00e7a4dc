#pragma once
// Shakes the camera it sits on for a while, around where it rests.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Invaders {

class CameraShake : public engine::Component {
  public:
    /// Shakes for `duration` seconds by up to `magnitude` world units; a stronger or longer
    /// shake replaces a running one.
    void Begin(float duration, float magnitude);
    bool shaking() const { return m_Remaining > 0; }

    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Vec3 m_Rest;
    float m_Remaining = 0;
    float m_Duration = 0;
    float m_Magnitude = 0;
};

}  // namespace Invaders

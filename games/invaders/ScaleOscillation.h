#pragma once
// The swelling and shrinking of a black hole: its scale runs between `minScale` and
// `maxScale` and back; each hit starts it shrinking and lowers both limits, so a black hole
// gets smaller with every hit. Frozen while its black hole is.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Invaders {

class Blackhole;

class ScaleOscillation : public engine::Component {
  public:
    float minScale = 0.7f;
    float maxScale = 1.3f;
    /// Scale units per second.
    float scaleSpeed = 5;
    /// Taken off both limits by each hit.
    float scaleDecreaseOnHit = 0;

    bool scalingUp() const { return m_ScalingUp; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void OnHit();

    bool m_ScalingUp = false;
    engine::Ref<Blackhole> m_Health;
    engine::ScopedConnection m_HitSub;
};

}  // namespace Invaders

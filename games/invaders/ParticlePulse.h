#pragma once
// The pulse of a particle object (or of any small glowing piece): each frame its uniform scale
// is its first x scale + 0.1 x sin(10 x the real seconds since the app started).
#include "engine/Component.h"

namespace Invaders {

class ParticlePulse : public engine::Component {
  public:
    static constexpr float AMPLITUDE = 0.1f;
    /// Radians per second.
    static constexpr float RATE = 10;

    /// The scale at `seconds` since start-up for a first x scale of `initial`.
    static float ScaleAt(float initial, double seconds);

    void Awake() override;
    void Update() override;

  private:
    float m_InitialScale = 1;
};

}  // namespace Invaders

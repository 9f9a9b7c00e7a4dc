#pragma once
// Spins its object about the view axis at a steady rate, at once or only after Activate().
#include "engine/Component.h"
#include "engine/Math.h"

namespace Invaders {

class Rotate : public engine::Component {
  public:
    /// Degrees per second; positive turns clockwise.
    float rotateSpeed = 80;
    /// Picks the turning sense at random before the first frame.
    bool randomSign = false;
    /// Stays still until Activate() is called.
    bool waitToActivate = false;
    /// The accumulated rotation, degrees; it replaces the object's own.
    engine::Vec3 rotationEuler{};

    /// Starts the spin of a rotator that waits to be activated.
    void Activate() { m_Activated = true; }
    /// Spinning: not waiting, or activated.
    bool rotating() const { return !waitToActivate || m_Activated; }

    void Start() override;
    void Update() override;

  private:
    bool m_Activated = false;
};

}  // namespace Invaders

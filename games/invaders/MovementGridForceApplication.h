#pragma once
// Lets a moving object drag the background grid along: every UPDATE_INTERVAL seconds of game
// time it pushes the grid at its position in the direction it has moved since the last push.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Invaders {

class MovementGridForceApplication : public engine::Component {
  public:
    /// Reach of the push in world units.
    float radius = 1;
    /// Scales the push.
    float forceMultiplier = 1;
    static constexpr float VELOCITY_MULTI = 0.0015f;
    /// Seconds between pushes.
    static constexpr float UPDATE_INTERVAL = 0.33f;

    void OnEnable() override;
    void Update() override;

  private:
    engine::Vec2 m_LastPosition{};
    float m_Time = 0;
};

}  // namespace Invaders

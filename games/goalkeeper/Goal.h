#pragma once
// The goal area: takes its 2D collider's bounds at start and picks kick targets inside them,
// a ball's width away from every edge.
#include "engine/Component.h"
#include "engine/Math.h"

namespace goalkeeper {

class Goal : public engine::Component {
  public:
    /// Distance kept from every edge of the goal, world units.
    float ballRadius = 0.6f;

    // The collider's bounds, world units, taken at start.
    engine::Vec3 m_Center;
    engine::Vec3 m_Size;
    engine::Vec3 m_Min;
    engine::Vec3 m_Max;

    void Start() override;
    /// A point uniform in the bounds shrunk by ballRadius on every side (z 0). A goal
    /// narrower than two radii gives its centre line on that axis.
    engine::Vec3 GetRandomPosition() const;
};

}  // namespace goalkeeper

#include "engine/grid/PointMass.h"

namespace engine::grid {

void PointMass::Update() {
    Velocity += acceleration;
    Position += Velocity;
    acceleration = {};
    // Stopping the slow drift lets springs between still points skip their work.
    if (Velocity.sqrMagnitude() < 1e-6f) Velocity = {};
    Velocity *= damping;
    damping = DAMPING;
}

}  // namespace engine::grid

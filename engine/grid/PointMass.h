#pragma once
// One point of a spring lattice (see WarpingGrid): a position moved by the forces gathered
// since its last step. Anchors are points with inverse mass 0, which forces cannot move.
#include "engine/Math.h"

namespace engine::grid {

class PointMass {
  public:
    /// The damping a point returns to after each step.
    static constexpr float DAMPING = 0.98f;

    /// World position.
    Vec2 Position{};
    /// Change of position per step.
    Vec2 Velocity{};
    /// 1 for a moving point, 0 for a fixed anchor.
    float InverseMass = 1;
    /// Forces gathered since the last step, already multiplied by InverseMass.
    Vec2 acceleration{};
    /// Velocity factor of the next step (DAMPING normally; lowered for one step by a blow).
    float damping = DAMPING;

    PointMass() = default;
    PointMass(Vec2 position, float inverseMass) : Position(position), InverseMass(inverseMass) {}

    /// acceleration += force × InverseMass.
    void ApplyForce(Vec2 force) { acceleration += force * InverseMass; }
    /// damping ×= factor, for the next step only.
    void IncreaseDamping(float factor) { damping *= factor; }
    /// One step: velocity takes the gathered acceleration, the position the velocity; a
    /// nearly still point stops; then the velocity is damped and the damping restored.
    void Update();
};

}  // namespace engine::grid

#pragma once
// A spring of a lattice (see WarpingGrid) between two point masses. It only pulls: a spring
// shorter than its target length exerts nothing, and one whose ends are both still is skipped.
#include "engine/grid/PointMass.h"

namespace engine::grid {

struct Spring {
    /// The ends; they must outlive the spring (the grid keeps both in arrays built once).
    PointMass* End1 = nullptr;
    PointMass* End2 = nullptr;
    /// Length below which the spring is slack: 0.95 × the ends' distance when it was made,
    /// so every spring starts slightly stretched.
    float TargetLength = 0;
    float Stiffness = 0;
    /// Resistance to the ends' relative velocity.
    float Damping = 0;

    Spring() = default;
    Spring(PointMass* end1, PointMass* end2, float stiffness, float damping);

    /// Applies this step's pull to both ends (through PointMass::ApplyForce), unless both
    /// ends are still.
    void Update();
    /// The pull of a stretched spring whatever its ends' speeds (see WarpingGrid::Step).
    void Pull();
};

}  // namespace engine::grid

#include "engine/grid/Spring.h"

namespace engine::grid {

Spring::Spring(PointMass* end1, PointMass* end2, float stiffness, float damping)
    : End1(end1),
      End2(end2),
      TargetLength(Vec2::Distance(end1->Position, end2->Position) * 0.95f),
      Stiffness(stiffness),
      Damping(damping) {}

void Spring::Update() {
    // A lattice at rest costs nothing: still ends exert no force however far apart they are.
    if (End1->Velocity.sqrMagnitude() < 1e-10f && End2->Velocity.sqrMagnitude() < 1e-10f) return;
    Pull();
}

void Spring::Pull() {
    const Vec2 x = End1->Position - End2->Position;
    const float length = x.magnitude();
    if (length <= TargetLength) return;
    const Vec2 stretch = x / length * (length - TargetLength);
    const Vec2 dv = End2->Velocity - End1->Velocity;
    const Vec2 force = stretch * Stiffness - dv * Damping;
    End1->ApplyForce(-force);
    End2->ApplyForce(force);
}

}  // namespace engine::grid

#include "games/invaders/WarpingGrid.h"

namespace Invaders {

void WarpingGrid::ApplyDirectedForce(engine::Vec2, engine::Vec2, float) { ++m_Pushes; }
void WarpingGrid::ApplyExplosiveForce(float, engine::Vec2, float) { ++m_Pushes; }
void WarpingGrid::ApplyImplosiveForce(float, engine::Vec2, float) { ++m_Pushes; }

}  // namespace Invaders

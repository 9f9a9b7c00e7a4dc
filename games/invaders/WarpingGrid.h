#pragma once
// The background grid that shots and blasts push around. Until the grid is drawn it takes the
// pushes and only counts them, so callers can already make them.
#include "engine/Math.h"
#include "games/invaders/Singleton.h"

namespace Invaders {

class WarpingGrid : public Singleton<WarpingGrid> {
  public:
    void ApplyDirectedForce(engine::Vec2 force, engine::Vec2 position, float radius);
    void ApplyExplosiveForce(float force, engine::Vec2 position, float radius);
    void ApplyImplosiveForce(float force, engine::Vec2 position, float radius);
    /// Pushes received so far.
    int pushes() const { return m_Pushes; }

  private:
    int m_Pushes = 0;
};

}  // namespace Invaders

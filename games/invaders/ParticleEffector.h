#pragma once
// A force field that pulls or pushes particles (and, when asked, projectiles) near it.
#include "engine/Component.h"

namespace Invaders {

class ParticleEffector : public engine::Component {
  public:
    enum class EffectorType { Attraction = 0, Repel = 1, BlackHole = 2 };

    EffectorType effectorType = EffectorType::Attraction;
    /// Reach in world units.
    float distance = 1;
    /// Within this distance a black hole also swirls what it pulls.
    float rotateDistance = 0.5f;
    float force = 1;
    /// Projectiles bend around it too.
    bool effectProjectiles = false;
};

}  // namespace Invaders

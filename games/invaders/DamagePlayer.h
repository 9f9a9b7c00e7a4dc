#pragma once
// The contact half of enemy projectiles: damages the ship (or its shield) and goes back to
// its pool.
#include "engine/Component.h"

namespace Invaders {

class PoolableProjectile;

class DamagePlayer : public engine::Component {
  public:
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    PoolableProjectile* m_Projectile = nullptr;
};

}  // namespace Invaders

#pragma once
// The contact half of the player's projectiles: damages the enemy or black hole it touches
// and goes back to its pool.
#include "engine/Component.h"

namespace Invaders {

class PoolableProjectile;

class DamageEnemies : public engine::Component {
  public:
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    PoolableProjectile* m_Projectile = nullptr;
};

/// Calls OnHit(damage) on every HitListener of `target`, in component order.
void HitAll(engine::GameObject& target, int damage);

}  // namespace Invaders

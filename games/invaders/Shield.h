#pragma once
// The ship's shield, bought in the shop: absorbs one collision with an enemy (stationary ones
// excepted) or a black hole, or one enemy shot, and bursts.
#include "engine/Component.h"
#include "engine/Math.h"
#include "games/invaders/Invaders.h"

namespace Invaders {

class Shield : public engine::Component, public HitListener {
  public:
    /// Damage given to what the shield rams.
    int damage = 10;
    int numOfParticlesOnDeath = 80;
    /// Not read by the code (scene data of the shield's look).
    float orbitSpeed = 90;
    engine::Color colorExplosion = engine::Color::Hex(0x8FD6FF);

    void OnHit(int damage) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void Remove();
};

}  // namespace Invaders

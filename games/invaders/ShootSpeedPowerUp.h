#pragma once
// A power-up that makes the ship's main gun fire faster for a while.
#include "engine/Object.h"
#include "games/invaders/PowerUpImpl.h"

namespace Invaders {

class ShootSpeedPowerUp : public PowerUpImpl {
  public:
    float secsBetweenShotDecrement = 0.4f;
    float secSpeedIncrease = 3;

  protected:
    void Apply(engine::Transform& player) override;
    const char* Message() const override { return "SHOOT SPEED"; }

  private:
    static inline engine::Ref<PlayerShoot> PLAYER_SHOOT;
};

}  // namespace Invaders

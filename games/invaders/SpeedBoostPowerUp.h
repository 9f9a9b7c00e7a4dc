#pragma once
// A power-up that makes the ship faster for a while.
#include "games/invaders/PowerUpImpl.h"

namespace Invaders {

class SpeedBoostPowerUp : public PowerUpImpl {
  public:
    float speedIncrease = 5;
    float secSpeedIncrease = 3;

  protected:
    void Apply(engine::Transform& player) override;
    const char* Message() const override { return "SPEED BOOST"; }
};

}  // namespace Invaders

#pragma once
// A power-up that makes the ship's main gun fire pairs for a while.
#include "engine/Object.h"
#include "games/invaders/PowerUpImpl.h"

namespace Invaders {

class DoubleShotPowerUp : public PowerUpImpl {
  public:
    float secPowerUp = 3;

  protected:
    void Apply(engine::Transform& player) override;
    const char* Message() const override { return "DOUBLE SHOT"; }

  private:
    static inline engine::Ref<PlayerShoot> PLAYER_SHOOT;
};

}  // namespace Invaders

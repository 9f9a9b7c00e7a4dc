#pragma once
// A power-up worth its burst of sparks and nothing more.
#include "games/invaders/PowerUpImpl.h"

namespace Invaders {

class BonusScorePowerUp : public PowerUpImpl {
  protected:
    void Apply(engine::Transform&) override {}
    const char* Message() const override { return "BONUS SCORE"; }
};

}  // namespace Invaders

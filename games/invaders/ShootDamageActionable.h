#pragma once
// A shop item: one more point of damage for a gun's first shot.
#include <string>

#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class PlayerController;
class PlayerShoot;
class PlayerShootModules;

class ShootDamageActionable : public ShopPurchaseActionableImpl {
  public:
    engine::Ref<PlayerShoot> playerShoot;

  protected:
    void Apply() override;
};

}  // namespace Invaders

#pragma once
// A shop item: one more shot in each burst of a gun.
#include <string>

#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class PlayerController;
class PlayerShoot;
class PlayerShootModules;

class ExtraShotActionable : public ShopPurchaseActionableImpl {
  public:
    engine::Ref<PlayerShoot> playerShoot;

  protected:
    void Apply() override;
};

}  // namespace Invaders

#pragma once
// A shop item: the ship's shield, on sale while it is off.
#include <string>

#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class PlayerController;
class PlayerShoot;
class PlayerShootModules;

class ShieldActionable : public ShopPurchaseActionableImpl {
  public:
    /// The ship's shield object.
    engine::Ref<engine::GameObject> shield;

    bool IsActionable() override;

  protected:
    void Apply() override;
};

}  // namespace Invaders

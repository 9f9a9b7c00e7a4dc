#pragma once
// A shop item: a faster ship.
#include <string>

#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class PlayerController;
class PlayerShoot;
class PlayerShootModules;

class UpgradeShipSpeedActionable : public ShopPurchaseActionableImpl {
  public:
    /// World units per second added.
    float speedIncrement = 1.5f;

    void Awake() override;

  private:
    engine::Ref<PlayerController> m_PlayerController;

  protected:
    void Apply() override;
};

}  // namespace Invaders

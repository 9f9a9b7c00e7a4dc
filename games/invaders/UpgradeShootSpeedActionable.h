#pragma once
// A shop item: every gun of the ship fires a little faster (never under 0.2 s).
#include <string>

#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class PlayerController;
class PlayerShoot;
class PlayerShootModules;

class UpgradeShootSpeedActionable : public ShopPurchaseActionableImpl {
  public:
    float secsBetweenShotDecrements = 0.01f;

    void Awake() override;

  private:
    engine::Ref<engine::GameObject> m_Player;

  protected:
    void Apply() override;
};

}  // namespace Invaders

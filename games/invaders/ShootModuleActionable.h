#pragma once
// A shop item: the ship's next extra gun, on sale while one is off.
#include <string>

#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class PlayerController;
class PlayerShoot;
class PlayerShootModules;

class ShootModuleActionable : public ShopPurchaseActionableImpl {
  public:
    /// The tag of the object that carries the PlayerShootModules.
    std::string objectName = Tags::Player;

    bool IsActionable() override;
    /// First gives back purchases of modules that have been switched off since.
    void CheckActionable() override;
    void Awake() override;

  private:
    engine::Ref<PlayerShootModules> m_Modules;

  protected:
    void Apply() override;
};

}  // namespace Invaders

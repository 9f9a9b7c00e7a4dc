#pragma once
// A shop item: one more life.
#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class PlayerHealth;

class ExtraLifeActionable : public ShopPurchaseActionableImpl {
  public:
    void Awake() override;

  private:
    engine::Ref<PlayerHealth> m_PlayerHealth;

  protected:
    void Apply() override;
};

}  // namespace Invaders

#pragma once
// A shop item: one more bomb.
#include "engine/Object.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {

class BombManager;

class ExtraBombActionable : public ShopPurchaseActionableImpl {
  public:
    void Awake() override;

  private:
    engine::Ref<BombManager> m_Bombs;

  protected:
    void Apply() override;
};

}  // namespace Invaders

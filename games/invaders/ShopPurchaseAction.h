#pragma once
// The shop's till: each item's buy button comes here; an item that can be bought is, and the
// panel is told.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class AudioClip;
}

namespace Invaders {

class AudioPlayer;
class ShopPurchaseActionableImpl;

class ShopPurchaseAction : public engine::Component {
  public:
    /// Raised after every purchase.
    Action OnPuchase;
    std::shared_ptr<const engine::AudioClip> audioOnPurchase;

    /// Buys `action` when it can be bought.
    void DoAction(ShopPurchaseActionableImpl* action);

    void Awake() override;

  private:
    engine::Ref<AudioPlayer> m_AudioSource;
};

}  // namespace Invaders

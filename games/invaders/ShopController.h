#pragma once
// The shop between rounds: opens with its items refreshed and their buttons popping in; the
// close button becomes usable once they are all in.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class AudioClip;
class Button;
class GameObject;
}  // namespace engine

namespace Invaders {

class AudioPlayer;
class ButtonAnimationController;
class ShopPurchaseAction;

class ShopController : public engine::Component {
  public:
    /// The panel shown and hidden (this object's own when unset).
    engine::Ref<engine::GameObject> shopPanel;
    std::shared_ptr<const engine::AudioClip> audioOnShopClose;
    engine::Ref<engine::Button> closeShopButton;
    engine::Ref<ButtonAnimationController> animationController;

    void OpenShop();
    void CloseShop();
    /// Every item checks whether it can be bought and whether it is sold out.
    void UpdatePurchases();
    bool isOpen() const { return m_Open; }

    void Awake() override;
    void Start() override;

  private:
    void EnableCloseButton();

    engine::Ref<AudioPlayer> m_AudioSource;
    engine::Ref<ShopPurchaseAction> m_PurchaseAction;
    std::vector<ShopPurchaseActionable*> m_Purchasables;
    std::vector<engine::Ref<engine::Component>> m_PurchasableOwners;
    engine::ScopedConnection m_PurchaseSub, m_AnimationSub;
    bool m_Open = false;
};

}  // namespace Invaders

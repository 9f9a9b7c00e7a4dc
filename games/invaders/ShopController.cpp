/*
 * Awake gathers the items under the panel and subscribes to purchases and to the end of the button
 * animation. OpenShop refreshes the items, shows the panel and holds the close button back until
 * that animation reports its end. Each purchase refreshes all items, because the points spent may
 * put others out of reach.
 */
#include "games/invaders/ShopController.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/ButtonAnimationController.h"
#include "games/invaders/ShopPurchaseAction.h"

namespace Invaders {
using namespace engine;

void ShopController::Awake() {
    if (Camera* cam = Camera::main()) m_AudioSource = cam->GetComponent<AudioPlayer>();
    GameObject* panel = shopPanel ? shopPanel.get() : &gameObject();
    m_PurchaseAction = panel->GetComponentInChildren<ShopPurchaseAction>(true);
    for (ShopPurchaseActionable* p : panel->GetComponentsInChildren<ShopPurchaseActionable>(true)) {
        m_Purchasables.push_back(p);
        // The raw interface pointer cannot tell when its component is destroyed, so a Ref to the
        // same item is kept at the same index. UpdatePurchases skips items whose Ref is empty; the
        // two lists must stay in step.
        m_PurchasableOwners.emplace_back(dynamic_cast<Component*>(p));
    }
    // The panel's listeners live as long as the shop; they act only while it is open.
    if (m_PurchaseAction)
        m_PurchaseSub = m_PurchaseAction->OnPuchase.Subscribe(this, &ShopController::UpdatePurchases);
    if (animationController)
        m_AnimationSub =
            animationController->OnAnimationComplete.Subscribe(this, &ShopController::EnableCloseButton);
}

void ShopController::Start() {
    // An OpenShop call made before Start must not be undone.
    if (!m_Open) CloseShop();
}

void ShopController::UpdatePurchases() {
    for (size_t i = 0; i < m_Purchasables.size(); ++i)
        if (m_PurchasableOwners[i]) {
            // CheckActionable goes first because an item may get purchases back there, and
            // CheckComplete must judge the new count.
            m_Purchasables[i]->CheckActionable();
            m_Purchasables[i]->CheckComplete();
        }
}

void ShopController::EnableCloseButton() {
    // The animation's end may arrive after the shop has closed, hence the test.
    if (m_Open && closeShopButton) closeShopButton->interactable = true;
}

void ShopController::OpenShop() {
    m_Open = true;
    if (closeShopButton) closeShopButton->interactable = false;
    UpdatePurchases();
    GameObject* panel = shopPanel ? shopPanel.get() : &gameObject();
    panel->SetActive(true);
    // Without an entrance to wait for, the shop can be closed at once.
    if (!animationController) EnableCloseButton();
}

void ShopController::CloseShop() {
    m_Open = false;
    if (m_AudioSource) m_AudioSource->PlayInstance(audioOnShopClose);
    GameObject* panel = shopPanel ? shopPanel.get() : &gameObject();
    panel->SetActive(false);
}

}  // namespace Invaders

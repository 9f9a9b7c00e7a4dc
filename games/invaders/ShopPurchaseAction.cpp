/*
 * A purchase runs in a fixed order: the item charges and applies itself, the listeners of
 * OnPuchase react to the new state, then the sound plays.
 */
#include "games/invaders/ShopPurchaseAction.h"

#include "engine/render/Camera.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

namespace Invaders {
using namespace engine;

void ShopPurchaseAction::Awake() {
    if (Camera* cam = Camera::main()) m_AudioSource = cam->GetComponent<AudioPlayer>();
}

void ShopPurchaseAction::DoAction(ShopPurchaseActionableImpl* action) {
    // This is the gate for buying: the item's own DoAction charges without checking points or
    // uses.
    if (!action || !action->IsActionable()) return;
    action->DoAction();
    OnPuchase.Invoke();
    if (m_AudioSource) m_AudioSource->PlayInstance(audioOnPurchase);
}

}  // namespace Invaders

/*
 * Looks up the player's controller once, in Awake, and passes speedIncrement to it on each Apply.
 */
#include "games/invaders/UpgradeShipSpeedActionable.h"

#include "engine/Engine.h"
#include "games/invaders/PlayerController.h"

namespace Invaders {
using namespace engine;

void UpgradeShipSpeedActionable::Awake() {
    ShopPurchaseActionableImpl::Awake();
    if (GameObject* p = GameObject::FindWithTag(Tags::Player))
        m_PlayerController = p->GetComponent<PlayerController>();
}

void UpgradeShipSpeedActionable::Apply() {
    // Without a tagged player or its controller, Apply changes nothing.
    if (m_PlayerController) m_PlayerController->IncrementSpeed(speedIncrement);
}

}  // namespace Invaders

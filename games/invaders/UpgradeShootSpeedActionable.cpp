/*
 * Keeps the player object rather than its guns, so each Apply searches the children anew and also
 * reaches guns added after Awake.
 */
#include "games/invaders/UpgradeShootSpeedActionable.h"

#include "engine/Engine.h"
#include "games/invaders/PlayerShoot.h"

namespace Invaders {
using namespace engine;

void UpgradeShootSpeedActionable::Awake() {
    ShopPurchaseActionableImpl::Awake();
    m_Player = GameObject::FindWithTag(Tags::Player);
}

void UpgradeShootSpeedActionable::Apply() {
    // The Ref is also empty once the player has been destroyed.
    if (!m_Player) return;
    for (PlayerShoot* g : m_Player->GetComponentsInChildren<PlayerShoot>(true))
        g->DecrementSecBetweenShots(secsBetweenShotDecrements);
}

}  // namespace Invaders

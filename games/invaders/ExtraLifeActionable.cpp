/*
 * Finds the health component on the object tagged as the player when waking; applying the purchase
 * does nothing if none was found.
 */
#include "games/invaders/ExtraLifeActionable.h"

#include "engine/Engine.h"
#include "games/invaders/PlayerHealth.h"

namespace Invaders {
using namespace engine;

void ExtraLifeActionable::Awake() {
    ShopPurchaseActionableImpl::Awake();
    if (GameObject* p = GameObject::FindWithTag(Tags::Player)) m_PlayerHealth = p->GetComponent<PlayerHealth>();
}

void ExtraLifeActionable::Apply() {
    if (m_PlayerHealth) m_PlayerHealth->IncrementLives();
}

}  // namespace Invaders

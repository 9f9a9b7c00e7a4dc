/*
 * Caches the scene's BombManager on waking, after the base class's own set-up, and raises its
 * count when the purchase applies.
 */
#include "games/invaders/ExtraBombActionable.h"

#include "engine/Engine.h"
#include "games/invaders/BombManager.h"

namespace Invaders {
using namespace engine;

void ExtraBombActionable::Awake() {
    ShopPurchaseActionableImpl::Awake();
    m_Bombs = Engine::Get().FindObjectOfType<BombManager>();
}

void ExtraBombActionable::Apply() {
    if (m_Bombs) m_Bombs->IncrementBombCount();
}

}  // namespace Invaders

/*
 * Buying switches the shield object on; activeSelf is tested, so an inactive parent alone does not
 * put it on sale.
 */
#include "games/invaders/ShieldActionable.h"

#include "engine/Engine.h"


namespace Invaders {
using namespace engine;

bool ShieldActionable::IsActionable() {
    return ShopPurchaseActionableImpl::IsActionable() && shield && !shield->activeSelf();
}

void ShieldActionable::Apply() {
    if (shield) shield->SetActive(true);
}

}  // namespace Invaders

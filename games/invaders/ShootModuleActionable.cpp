/*
 * Sells modules of the PlayerShootModules found by tag in Awake, and squares the purchase count
 * with the modules' real state at each check.
 */
#include "games/invaders/ShootModuleActionable.h"

#include "engine/Engine.h"
#include "games/invaders/PlayerShootModules.h"
#include "games/invaders/PointsImages.h"

namespace Invaders {
using namespace engine;

void ShootModuleActionable::Awake() {
    ShopPurchaseActionableImpl::Awake();
    if (GameObject* o = GameObject::FindWithTag(objectName)) m_Modules = o->GetComponent<PlayerShootModules>();
}

bool ShootModuleActionable::IsActionable() {
    return ShopPurchaseActionableImpl::IsActionable() && m_Modules && m_Modules->IsActionable();
}

void ShootModuleActionable::CheckActionable() {
    if (m_Modules && pointsImages) {
        // Lit pips plus modules still to enable should equal all modules: 2 lit, 2 to enable and 3
        // in total leave an excess of 1, so one purchase is given back.
        const int excess = pointsImages->GetNumberEnabled() +
                           m_Modules->GetNumberOfActionableModules() -
                           static_cast<int>(m_Modules->shootModules.size());
        if (excess > 0) {
            pointsImages->DisableImages(excess);
            m_MaxUses += excess;
            ShowCost();
        }
    }
    // Runs last so that the cover follows the corrected count.
    ShopPurchaseActionableImpl::CheckActionable();
}

void ShootModuleActionable::Apply() {
    if (m_Modules) m_Modules->EnableNewModule();
}

}  // namespace Invaders

/*
 * The state of an item is its cost and m_MaxUses, the purchases left. DoAction changes both
 * without testing them, so IsActionable must be asked first.
 */
#include "games/invaders/ShopPurchaseActionableImpl.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "games/invaders/PointsImages.h"
#include "games/invaders/Score.h"

namespace Invaders {
using namespace engine;

void ShopPurchaseActionableImpl::Awake() {
    if (GameObject* ui = GameObject::FindWithTag(Tags::UI)) m_Score = ui->GetComponentInChildren<Score>(true);
    // One purchase per pip; without pointsImages the count is 0 and the item cannot be bought.
    m_MaxUses = pointsImages ? static_cast<int>(pointsImages->images.size()) : 0;
    ShowCost();
}

void ShopPurchaseActionableImpl::ShowCost() {
    if (pointsText) pointsText->text = std::to_string(cost);
}

bool ShopPurchaseActionableImpl::IsActionable() {
    return m_Score && m_Score->score >= cost && m_MaxUses > 0;
}

void ShopPurchaseActionableImpl::DoAction() {
    --m_MaxUses;
    if (pointsImages) pointsImages->EnableNextPointImage();
    // Charged before the doubling: at cost 10 the player pays 10 and then sees 20.
    if (m_Score) m_Score->RemoveScore(cost);
    cost *= 2;
    ShowCost();
    Apply();
}

void ShopPurchaseActionableImpl::CheckActionable() {
    // The call is virtual, so a derived item's extra condition also decides the cover.
    if (foreground) foreground->SetActive(!IsActionable());
}

void ShopPurchaseActionableImpl::CheckComplete() {
    if (m_MaxUses == 0 && pointsText) pointsText->text = "-";
}

}  // namespace Invaders

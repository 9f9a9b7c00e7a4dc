#include "games/invaders/ShopController.h"

#include "engine/GameObject.h"

namespace Invaders {

void ShopController::Start() {
    if (shopPanel && !m_Open) shopPanel->SetActive(false);
}

void ShopController::OpenShop() {
    m_Open = true;
    if (shopPanel) shopPanel->SetActive(true);
}

void ShopController::CloseShop() {
    m_Open = false;
    if (shopPanel) shopPanel->SetActive(false);
}

}  // namespace Invaders

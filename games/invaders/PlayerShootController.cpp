#include "games/invaders/PlayerShootController.h"

#include "engine/GameObject.h"
#include "games/invaders/PlayerShoot.h"

namespace Invaders {
using namespace engine;

void PlayerShootController::Awake() {
    // Module guns are still active here; their modules switch them off before the first frame.
    for (PlayerShoot* g : GetComponentsInChildren<PlayerShoot>(false)) m_PlayerShoots.emplace_back(g);
}

std::vector<PlayerShoot*> PlayerShootController::guns() const {
    std::vector<PlayerShoot*> out;
    for (auto& g : m_PlayerShoots)
        if (g) out.push_back(g.get());
    return out;
}

void PlayerShootController::BeginShooting() {
    for (PlayerShoot* g : guns())
        if (g->gameObject().activeInHierarchy()) g->BeginShooting();
}

void PlayerShootController::PauseAll() {
    for (PlayerShoot* g : guns()) g->Pause();
}

void PlayerShootController::ResumeAll() {
    for (PlayerShoot* g : guns()) g->Resume();
}

}  // namespace Invaders

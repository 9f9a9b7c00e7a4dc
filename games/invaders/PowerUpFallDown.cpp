/*
 * Lowers the object a little each frame until it reaches minY; enabling it again lets it fall
 * anew.
 */
#include "games/invaders/PowerUpFallDown.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PowerUpImpl.h"

namespace Invaders {
using namespace engine;

void PowerUpFallDown::Awake() {
    if (!PAUSE_HANDLER) PAUSE_HANDLER = FindPauseHandler();
}

void PowerUpFallDown::Update() {
    if ((PAUSE_HANDLER && PAUSE_HANDLER->isPaused) || !m_ShouldUpdate) return;
    Vec3 p = transform().position();
    p.y -= movementSpeed * Time::deltaTime();
    transform().SetPosition(p);
    // Tested after the move, so the resting height can be slightly below minY.
    if (p.y <= minY) m_ShouldUpdate = false;
}

}  // namespace Invaders

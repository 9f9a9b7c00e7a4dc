/*
 * The grid is paused by its own flag or by a statically shared PauseHandler, which Awake looks up
 * only when the reference is empty.
 */
#include "games/invaders/WarpingGrid.h"

#include "engine/Engine.h"
#include "games/invaders/PauseHandler.h"

namespace Invaders {

void WarpingGrid::Awake() {
    if (!PAUSE_STATUS) PAUSE_STATUS = engine::Engine::Get().FindObjectOfType<PauseHandler>();
}

bool WarpingGrid::IsPaused() const {
    if (paused) return true;
    const PauseHandler* p = PAUSE_STATUS.get();
    return p && p->isPaused;
}

}  // namespace Invaders

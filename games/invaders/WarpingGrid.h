#pragma once
// The scene's background grid (engine::grid::WarpingGrid), reached through Instance(): shots,
// blasts and moving ships push it; it holds still and drops pushes while the game is paused.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/grid/WarpingGrid.h"
#include "games/invaders/Singleton.h"

namespace Invaders {

class PauseHandler;

class WarpingGrid : public Singleton<WarpingGrid, engine::grid::WarpingGrid> {
  public:
    /// The scene's pause handler, looked up at creation when missing or destroyed.
    static inline engine::Ref<PauseHandler> PAUSE_STATUS;

    /// Paused while the scene's pause handler reports paused (or `paused` is set).
    bool IsPaused() const override;
    /// Pushes received so far, taken or dropped (see forcesReceived).
    int pushes() const { return forcesReceived(); }
    void Awake() override;
};

}  // namespace Invaders

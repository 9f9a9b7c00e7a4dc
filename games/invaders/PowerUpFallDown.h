#pragma once
// Lets a power-up sink towards the ship's line, and hold still while the game is paused.
#include "engine/Component.h"
#include "engine/Object.h"

namespace Invaders {

class PauseHandler;

class PowerUpFallDown : public engine::Component {
  public:
    /// World units per second.
    float movementSpeed = 1;
    /// It stops for good at this height.
    float minY = -2.9f;

    void Awake() override;
    void OnEnable() override { m_ShouldUpdate = true; }
    void Update() override;

  private:
    static inline engine::Ref<PauseHandler> PAUSE_HANDLER;
    bool m_ShouldUpdate = false;
};

}  // namespace Invaders

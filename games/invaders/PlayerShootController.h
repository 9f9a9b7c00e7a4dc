#pragma once
// The ship's guns as one: begins, pauses and resumes every gun.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Invaders {

class PlayerShoot;

class PlayerShootController : public engine::Component {
  public:
    /// Starts the firing loop of every gun whose object is active.
    void BeginShooting();
    void PauseAll();
    void ResumeAll();
    std::vector<PlayerShoot*> guns() const;

    void Awake() override;

  private:
    std::vector<engine::Ref<PlayerShoot>> m_PlayerShoots;
};

}  // namespace Invaders

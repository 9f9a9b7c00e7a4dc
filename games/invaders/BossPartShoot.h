#pragma once
// A boss part that stands still and fires: a gun platform whose shooters run on their own
// timers once it is activated.
#include <vector>

#include "engine/Object.h"
#include "games/invaders/BossPartImpl.h"

namespace Invaders {

class EnemyShoot;

class BossPartShoot : public BossPartImpl {
  public:
    void Awake() override;
    void Start() override;

  protected:
    void DoActivation() override;
    void PauseAttack() override;
    void ResumeAttack() override;

  private:
    std::vector<engine::Ref<EnemyShoot>> m_EnemyShoots;
};

}  // namespace Invaders

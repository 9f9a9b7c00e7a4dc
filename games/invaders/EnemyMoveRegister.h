#pragma once
// Lists its object's mover with the game manager while enabled, so that the manager can pause
// and resume every mover of the scene.
#include "engine/Component.h"

namespace Invaders {

class EnemyMove;

class EnemyMoveRegister : public engine::Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Makes sure `owner`'s object carries a register.
    static void Ensure(engine::Component& owner);

  private:
    EnemyMove* m_Move = nullptr;
};

}  // namespace Invaders

#pragma once
// Switches objects of the ship off while it is dead and back on when it respawns.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class PlayerHealth;

class PlayerComponentDisabler : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> components;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void DisableComponents();
    void EnableComponents();

    engine::Ref<PlayerHealth> m_PlayerHealth;
    engine::ScopedConnection m_DeathSub, m_SpawnSub;
};

}  // namespace Invaders

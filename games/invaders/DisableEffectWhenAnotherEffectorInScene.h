#pragma once
// Switches the ship's own force field off while the ship is dead (its force becomes 0) and
// back on, at its first force, when the ship has respawned. Sits on a child of the ship.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Invaders {

class ParticleEffector;
class PlayerHealth;

class DisableEffectWhenAnotherEffectorInScene : public engine::Component {
  public:
    engine::Ref<ParticleEffector> particleEffector;

    void EnableEffector();
    void DisableEffector();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float m_InitialForce = 0;
    engine::Ref<PlayerHealth> m_Health;
    engine::ScopedConnection m_DeathSub, m_SpawnSub;
};

}  // namespace Invaders

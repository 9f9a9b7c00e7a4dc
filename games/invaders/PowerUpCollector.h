#pragma once
// The ship's pick-up of power-ups, off while the ship is dead.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Invaders {

class PlayerHealth;

class PowerUpCollector : public engine::Component {
  public:
    bool canPickup() const { return m_CanPickup; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void Block() { m_CanPickup = false; }
    void Allow() { m_CanPickup = true; }

    engine::Ref<PlayerHealth> m_Health;
    bool m_CanPickup = true;
    engine::ScopedConnection m_DeathSub, m_SpawnSub;
};

}  // namespace Invaders

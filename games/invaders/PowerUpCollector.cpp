/*
 * Applies the power-ups on a touched upgrade object to the ship. The health component found in
 * Awake drives a flag through its death and spawn events, and the subscriptions last only while
 * this component is enabled.
 */
#include "games/invaders/PowerUpCollector.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/PlayerHealth.h"

namespace Invaders {
using namespace engine;

void PowerUpCollector::Awake() { m_Health = GetComponent<PlayerHealth>(); }

void PowerUpCollector::OnEnable() {
    if (!m_Health) return;
    m_DeathSub = m_Health->OnDeath.Subscribe(this, &PowerUpCollector::Block);
    m_SpawnSub = m_Health->OnSpawn.Subscribe(this, &PowerUpCollector::Allow);
}

void PowerUpCollector::OnDisable() {
    m_DeathSub.Disconnect();
    m_SpawnSub.Disconnect();
}

void PowerUpCollector::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (!m_CanPickup || !o.CompareTag(Tags::Upgrade)) return;
    // Perform may destroy the object, so this reference is checked before each further power-up.
    Ref<GameObject> keep = &o;
    for (PowerUp* p : o.GetComponents<PowerUp>()) {
        if (!keep) break;
        p->Perform(transform());
    }
}

}  // namespace Invaders

/*
 * Turns the death and spawn events of the PlayerHealth on the same object into switching the
 * listed objects, and listens only while enabled.
 */
#include "games/invaders/PlayerComponentDisabler.h"

#include "engine/GameObject.h"
#include "games/invaders/PlayerHealth.h"

namespace Invaders {

void PlayerComponentDisabler::Awake() { m_PlayerHealth = GetComponent<PlayerHealth>(); }

void PlayerComponentDisabler::OnEnable() {
    // Awake must have found the health first. An event raised while this is disabled is missed, as
    // enabling does not check the current state.
    if (!m_PlayerHealth) return;
    m_DeathSub = m_PlayerHealth->OnDeath.Subscribe(this, &PlayerComponentDisabler::DisableComponents);
    m_SpawnSub = m_PlayerHealth->OnSpawn.Subscribe(this, &PlayerComponentDisabler::EnableComponents);
}

void PlayerComponentDisabler::OnDisable() {
    m_DeathSub.Disconnect();
    m_SpawnSub.Disconnect();
}

void PlayerComponentDisabler::DisableComponents() {
    for (auto& c : components)
        if (c) c->SetActive(false);
}

void PlayerComponentDisabler::EnableComponents() {
    for (auto& c : components)
        if (c) c->SetActive(true);
}

}  // namespace Invaders

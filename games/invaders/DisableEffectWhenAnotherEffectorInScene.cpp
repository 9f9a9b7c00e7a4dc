/*
 * Ties an effector's force to the life of the ship: the parent's PlayerHealth raises OnDeath,
 * which zeroes the force, and OnSpawn, which restores it. The events are followed only while this
 * component is enabled.
 */
#include "games/invaders/DisableEffectWhenAnotherEffectorInScene.h"

#include "engine/Engine.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/PlayerHealth.h"

namespace Invaders {
using namespace engine;

void DisableEffectWhenAnotherEffectorInScene::Awake() {
    // Read before OnEnable subscribes, so a death cannot have zeroed the value that is kept here.
    if (particleEffector) m_InitialForce = particleEffector->force;
    if (Transform* parent = transform().parent()) m_Health = parent->gameObject().GetComponent<PlayerHealth>();
}

void DisableEffectWhenAnotherEffectorInScene::OnEnable() {
    // Without a parent that carries PlayerHealth, the force is left alone.
    if (!m_Health) return;
    m_DeathSub = m_Health->OnDeath.Subscribe(this, &DisableEffectWhenAnotherEffectorInScene::DisableEffector);
    m_SpawnSub = m_Health->OnSpawn.Subscribe(this, &DisableEffectWhenAnotherEffectorInScene::EnableEffector);
}

void DisableEffectWhenAnotherEffectorInScene::OnDisable() {
    m_DeathSub.Disconnect();
    m_SpawnSub.Disconnect();
}

void DisableEffectWhenAnotherEffectorInScene::EnableEffector() {
    if (particleEffector) particleEffector->force = m_InitialForce;
}

void DisableEffectWhenAnotherEffectorInScene::DisableEffector() {
    if (particleEffector) particleEffector->force = 0;
}

}  // namespace Invaders

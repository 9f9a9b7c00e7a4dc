/*
 * Takes over the end of the enemy whose EnemyHealth sits on the same object. While enabled it
 * holds that component's onDestroyHook; the hook halts the movement and starts a coroutine that
 * shrinks the object, emits the particles and only then destroys it. Awake has to find the
 * EnemyHealth before OnEnable can install the hook.
 */
#include "games/invaders/ChallengeEnemyOnDeath.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "games/invaders/ChallengeMovement.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/ParticleFactory.h"

namespace Invaders {
using namespace engine;

void ChallengeEnemyOnDeath::Awake() {
    m_Movement = GetComponent<ChallengeMovement>();
    m_EnemyHealth = GetComponent<EnemyHealth>();
}

void ChallengeEnemyOnDeath::Start() {
    m_CachedParticle = {};
    m_CachedParticle.lengthMultiplier = 50;
    m_CachedParticle.velocityDampModifier = 0.94f;
    m_CachedParticle.ignoreEffectors = true;
    m_CachedParticle.canBeCollectedByPlayer = false;
    m_CachedParticle.maxLengthClamp = 1.5f;
    m_CachedParticle.removeWhenAlphaReachesThreshold = true;
}

void ChallengeEnemyOnDeath::OnEnable() {
    if (m_EnemyHealth) m_EnemyHealth->onDestroyHook = [this] { OnDestroyHook(); };
}

// The hook captures a raw this, so it must not stay installed once this component is off.
void ChallengeEnemyOnDeath::OnDisable() {
    if (m_EnemyHealth) m_EnemyHealth->onDestroyHook = nullptr;
}

void ChallengeEnemyOnDeath::OnDestroyHook() {
    // A second hit while it shrinks changes nothing more.
    if (m_Dying) return;
    m_Dying = true;
    if (m_Movement) m_Movement->Pause();
    StartCoroutine(ShrinkAndBurst());
}

Routine ChallengeEnemyOnDeath::ShrinkAndBurst() {
    while (transform().localScale().x > 0.1f) {
        const float d = 12 * Time::deltaTime();
        const Vec3 s = transform().localScale();
        // Loses 12 units of scale per second at any frame rate, so going from 1 to 0.1 takes about
        // 0.075 s.
        transform().SetLocalScale({s.x - d, s.y - d, s.z});
        co_await NextFrame();
    }
    const Vec3 at = transform().position();
    for (int i = 0; i < 10; ++i) {
        // The middle factor runs from 0 to 0.9, so the speed lies between 0 and 14 * 0.9 * 0.007 =
        // 0.0882.
        const float length =
            Random::Range(10.0f, 14.0f) * (1 - 1 / Random::Range(1.0f, 10.0f)) * 0.007f;
        const float angle = Random::Range(0.0f, 2 * Mathf::PI);
        ParticleSettings s = m_CachedParticle;
        s.velocity = {std::cos(angle) * length, std::sin(angle) * length};
        ParticleFactory::CreateParticle(at + Vec3(s.velocity * 1.2f), particleColour,
                                        Random::Range(280.0f, 480.0f), {1, 1}, s);
    }
    Destroy(&gameObject());
}

}  // namespace Invaders

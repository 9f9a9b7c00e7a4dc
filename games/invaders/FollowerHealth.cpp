/*
 * Takes damage through OnHit, whether it is called from outside or by the trigger handler, and
 * answers with a shrink or a death burst. Death deactivates the object instead of destroying it,
 * so enabling it again restores full health and the scale stored in Awake. Both bursts copy one
 * particle template filled in Start.
 */
#include "games/invaders/FollowerHealth.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void FollowerHealth::Awake() { m_InitialScale = transform().localScale(); }

void FollowerHealth::OnEnable() {
    m_CurrentHealth = maxHealth;
    transform().SetLocalScale(m_InitialScale);
}

void FollowerHealth::Start() {
    m_CachedState = {};
    m_CachedState.lengthMultiplier = 40;
    m_CachedState.velocityDampModifier = 0.94f;
    m_CachedState.canBeCollectedByPlayer = true;
    m_CachedState.maxLengthClamp = 1.5f;
    m_CachedState.removeWhenAlphaReachesThreshold = true;
}

void FollowerHealth::OnHit(int damage) {
    if (m_CurrentHealth <= 0) return;  // already dead this frame
    m_CurrentHealth -= damage;
    if (m_CurrentHealth <= 0) {
        WarpingGrid::Instance()->ApplyExplosiveForce(8, transform().position(), 1.8f);
        Explode(numOfParticlesOnDeath);
        gameObject().SetActive(false);
        return;
    }
    // A width of 1 with the default 10 percent has the target 0.9; Shrink steps to 0.91, then
    // 0.8281, so it ends a little below the target.
    StartCoroutine(Shrink(transform().localScale().x * (100 - percentageScaleDownWhenHit) / 100));
    Explode(numOfParticlesOnDamage);
}

void FollowerHealth::OnTriggerEnter2D(Collider2D& other) {
    const GameObject& o = other.gameObject();
    // Damage of maxHealth kills whatever health is left.
    if (o.CompareTag(Tags::Enemy) || o.CompareTag(Tags::Blackhole)) OnHit(maxHealth);
}

Routine FollowerHealth::Shrink(float targetWidth) {
    while (transform().localScale().x > targetWidth) {
        transform().SetLocalScale(transform().localScale() * 0.91f);
        co_await WaitForSeconds(0.02f);
    }
}

void FollowerHealth::Explode(int count) {
    const float h1 = Random::Range(0.0f, 6.0f);
    // Wraps the second hue back below 6: 5.5 plus 1 gives 0.5.
    const float h2 = std::fmod(h1 + Random::Range(0.0f, 2.0f), 6.0f);
    const Color a = HsvSixths(h1, 0.5f, 1), b = HsvSixths(h2, 0.5f, 1);
    const Vec3 at = transform().position();
    for (int i = 0; i < count; ++i) {
        // Lies between 0.12, from (1 - 1/2) * 0.24, and 0.16, from (1 - 1/3) * 0.24.
        const float speed = (1 - 1 / Random::Range(2.0f, 3.0f)) * 12 * 0.02f;
        const float angle = Random::Range(0.0f, 2 * Mathf::PI);
        ParticleSettings s = m_CachedState;
        s.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        ParticleFactory::CreateParticle(at, Color::Lerp(a, b, Random::value()),
                                        Random::Range(200.0f, 320.0f), {1, 1}, s);
    }
}

}  // namespace Invaders

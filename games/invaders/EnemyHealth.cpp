/*
 * Damage from shots and blasts meets in Damage, which either plays the reactions to a survived hit
 * or hands over to Kill. Kill raises the death event and then destroys the object, unless
 * onDestroyHook takes that step over. OnEnable restores the hit points and clears m_Dying, so a
 * re-enabled enemy can be hurt and die again. The audio player and camera shake are static and
 * shared by all enemies.
 */
#include "games/invaders/EnemyHealth.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/CameraShake.h"
#include "games/invaders/Extensions.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void EnemyHealth::Awake() {
    m_Renderer = GetComponent<SpriteRenderer>();
    if (!m_Audio || !m_CameraShake)
        if (Camera* cam = Camera::main()) {
            m_Audio = cam->GetComponent<AudioPlayer>();
            m_CameraShake = cam->GetComponent<CameraShake>();
        }
}

void EnemyHealth::OnEnable() {
    m_CurrentHitPoints = hitPoints;
    m_Dying = false;
}

void EnemyHealth::Start() {
    // Shifts a channel by up to 0.2 either way and clamps it: 0.9 can become anything from 0.7 to
    // 1. SpawnParticles later blends between the base colour and this second one.
    auto channel = [](float c) {
        return Mathf::Clamp01(c + Random::Range(-COLOUR_OFFSET, COLOUR_OFFSET));
    };
    m_ToColour = {channel(particleColour.r), channel(particleColour.g), channel(particleColour.b),
                  1};
    m_CachedState = {};
    m_CachedState.lengthMultiplier = 50;
    m_CachedState.velocityDampModifier = 0.94f;
    m_CachedState.ignoreEffectors = false;
    m_CachedState.canBeCollectedByPlayer = true;
    m_CachedState.maxLengthClamp = 1.5f;
    m_CachedState.removeWhenAlphaReachesThreshold = true;
}

void EnemyHealth::OnHit(int damage) {
    // Shots only count against enemies the player can see.
    if (!IsVisible(m_Renderer.get())) return;
    Damage(damage, true);
}

void EnemyHealth::ExplosionInRange(int damage) { Damage(damage, false); }

void EnemyHealth::Damage(int damage, bool cameraShake) {
    if (m_Dying) return;
    m_CurrentHitPoints -= damage;
    const Vec2 at = transform().position();
    // A fatal hit pushes the grid twice as hard as a survived one (8 against 4) and skips the hit
    // sound, the onHit event, the flash and the shrinking.
    if (m_CurrentHitPoints <= 0) {
        WarpingGrid::Instance()->ApplyExplosiveForce(explosiveForceMulti * 8, at, 1.8f);
        Kill(cameraShake);
        return;
    }
    WarpingGrid::Instance()->ApplyExplosiveForce(explosiveForceMulti * 4, at, 1.8f);
    if (audioOnDamage && m_Audio) m_Audio->PlayInstance(audioOnDamage);
    m_OnHit.Invoke();
    Extensions::DoDamageFlash(m_Renderer.get());
    // The target comes from the width at the moment of the hit. At width 1 with 20 percent and
    // damage 1 it is 0.8, and Shrink steps through 0.91 and 0.828 to 0.754, ending slightly below
    // the target.
    if (percentageScaleDownWhenHit > 0)
        StartCoroutine(Shrink(transform().localScale().x *
                              (100 - percentageScaleDownWhenHit * static_cast<float>(damage)) /
                              100));
    if (numOfParticlesOnHit > 0) SpawnParticles(numOfParticlesOnHit);
}

Routine EnemyHealth::Shrink(float targetWidth) {
    while (transform().localScale().x > targetWidth) {
        transform().SetLocalScale(transform().localScale() * SHRINK_STEP);
        co_await WaitForSeconds(SHRINK_WAIT);
    }
}

void EnemyHealth::Kill(bool cameraShake) {
    // An enemy stays hittable until its object is gone at the end of the frame: two fatal
    // hits in one frame must not report two deaths (a round would count one enemy twice).
    if (m_Dying) return;
    m_Dying = true;
    if (cameraShake && m_CameraShake) m_CameraShake->Begin(camShakeSec, camShakeMag);
    PlayOnDeathAudio();
    // Listeners run while the object still exists, so they can read its position, as
    // DropPowerUpOnDeath does.
    m_OnDeath.Invoke();
    if (numOfParticlesOnDeath > 0) SpawnParticles(numOfParticlesOnDeath);
    // With a hook the object stays, and m_Dying stays set, so further damage is ignored until the
    // next OnEnable.
    if (onDestroyHook) {
        onDestroyHook();
        return;
    }
    Destroy(&gameObject());
}

void EnemyHealth::PlayOnDeathAudio() {
    if (audioOnDeath && m_Audio) m_Audio->PlayInstance(audioOnDeath);
}

void EnemyHealth::SpawnParticles(int count) {
    const Vec3 at = transform().position();
    for (int i = 0; i < count; ++i) {
        // The middle factor runs from 0 (divisor 1) to 0.9 (divisor 10), so speeds range from 0 to
        // about 0.088, and the varied values spread the burst into a cloud instead of a ring.
        const float length =
            Random::Range(10.0f, 14.0f) * (1 - 1 / Random::Range(1.0f, 10.0f)) * 0.007f;
        const float angle = Random::Range(0.0f, 2 * Mathf::PI);
        const Vec2 velocity{std::cos(angle) * length, std::sin(angle) * length};
        const float t = Random::value();
        const Color c{Mathf::LerpUnclamped(particleColour.r, m_ToColour.r, t),
                      Mathf::LerpUnclamped(particleColour.g, m_ToColour.g, t),
                      Mathf::LerpUnclamped(particleColour.b, m_ToColour.b, t),
                      Mathf::LerpUnclamped(particleColour.a, m_ToColour.a, t)};
        ParticleSettings s = m_CachedState;
        s.velocity = velocity;
        ParticleFactory::CreateParticle(at + Vec3(velocity * 1.2f), c,
                                        Random::Range(280.0f, 480.0f), {1, 1}, s);
    }
}

// Removal here bypasses Kill, so onDeath is not raised and no power-up drops.
void EnemyHealth::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // Enemies that have fallen off the bottom go without a trace.
    if (cam->WorldToScreenPoint(transform().position()).y < destroyWhenBelowY)
        Destroy(&gameObject());
}

}  // namespace Invaders

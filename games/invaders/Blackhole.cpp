/*
 * Takes damage from shots and blasts, and while unpaused sprays sparks and pulses the warping grid
 * every frame. OnHit and ExplosionInRange both lead to Damage, which either kills the object or
 * runs the effects of a survived hit. Start fills one particle template, which Spray and SpawnRing
 * copy before setting the velocity. The sound player and camera shake are static, shared by all
 * black holes, and are fetched from the main camera when either is empty.
 */
#include "games/invaders/Blackhole.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/CameraShake.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void Blackhole::Awake() {
    if (!m_Audio || !m_CameraShake)
        if (Camera* cam = Camera::main()) {
            m_Audio = cam->GetComponent<AudioPlayer>();
            m_CameraShake = cam->GetComponent<CameraShake>();
        }
    m_Renderer = GetComponent<SpriteRenderer>();
    if (GameObject* ui = GameObject::FindWithTag(Tags::UI)) m_Pause = ui->GetComponent<PauseHandler>();
    // Sparks already flying feel the new field too.
    ParticleFactory::UpdateEffectorList();
}

// Hit points are refilled each time the component is enabled, not just once.
void Blackhole::OnEnable() { m_CurrentHitPoints = hitPoints; }

void Blackhole::Start() {
    m_CachedState = {};
    m_CachedState.lengthMultiplier = 50;
    m_CachedState.velocityDampModifier = 0.94f;
    m_CachedState.ignoreEffectors = false;
    m_CachedState.canBeCollectedByPlayer = true;
    m_CachedState.maxLengthClamp = 1.5f;
    m_CachedState.removeWhenAlphaReachesThreshold = true;
    m_CachedState.ignoreInitialEffectorTime = true;
}

bool Blackhole::paused() const { return m_Pause && m_Pause->isPaused; }

void Blackhole::OnHit(int damage) {
    // Shots only count against a black hole the player can see.
    if (!IsVisible(m_Renderer.get())) return;
    Damage(damage, true);
}

void Blackhole::ExplosionInRange(int damage) { Damage(damage, false); }

void Blackhole::Damage(int damage, bool cameraShake) {
    m_CurrentHitPoints -= damage;
    const Vec2 at = transform().position();
    if (m_CurrentHitPoints <= 0) {
        WarpingGrid::Instance()->ApplyExplosiveForce(GRID_DEATH_FORCE, at, GRID_RADIUS);
        Kill(cameraShake);
        // A killing hit ends here, so the hit sound, the hit listeners and the shrinking belong to
        // survived hits only.
        return;
    }
    WarpingGrid::Instance()->ApplyExplosiveForce(GRID_HIT_FORCE, at, GRID_RADIUS);
    if (audioOnDamage && m_Audio) m_Audio->PlayInstance(audioOnDamage);
    m_OnHit.Invoke();
    // The target is a share of the present width: at 20 percent, one point of damage takes a width
    // of 1 to 0.8.
    if (percentageScaleDownWhenHit > 0)
        StartCoroutine(Shrink(transform().localScale().x *
                              (100 - percentageScaleDownWhenHit * static_cast<float>(damage)) / 100));
    if (numOfParticlesOnHit > 0) SpawnRing(numOfParticlesOnHit);
}

Routine Blackhole::Shrink(float targetWidth) {
    // Shrinks in steps of 9 percent and stops at the first width not above the target. From 1
    // towards 0.8 it passes 0.91 and 0.828 and ends near 0.754, slightly below the target.
    while (transform().localScale().x > targetWidth) {
        transform().SetLocalScale(transform().localScale() * 0.91f);
        co_await WaitForSeconds(0.02);
    }
}

void Blackhole::Kill(bool cameraShake) {
    if (cameraShake && m_CameraShake) m_CameraShake->Begin(0.1f, 0.1f);
    PlayOnDeathAudio();
    // Listeners are told before the object is handed to Destroy.
    m_OnDeath.Invoke();
    if (numOfParticlesOnDeath > 0) SpawnRing(numOfParticlesOnDeath);
    Destroy(&gameObject());
}

void Blackhole::PlayOnDeathAudio() {
    if (audioOnDeath && m_Audio) m_Audio->PlayInstance(audioOnDeath);
}

void Blackhole::SpawnRing(int n) {
    const Vec3 at = transform().position();
    // Spaces the sparks evenly, 12 degrees apart for 30 of them; the random start below turns the
    // whole ring by less than one gap.
    const float step = 2 * Mathf::PI / static_cast<float>(n);
    // The first argument runs from 0 to 6 every two seconds of real time, so rings thrown at
    // different moments differ in colour.
    const Color colour =
        HsvSixths(std::fmod(static_cast<float>(Time::realtimeSinceStartup()) * 3, 6.0f), 0.25f, 1);
    const float start = Random::Range(0.0f, step);
    for (int i = 0; i < n; ++i) {
        const float angle = start + static_cast<float>(i) * step;
        const float speed = Random::Range(8.0f, 16.0f);
        ParticleSettings s = m_CachedState;
        s.velocity = Vec2{std::cos(angle), std::sin(angle)} * (speed * 0.008f);
        ParticleFactory::CreateParticle(at + Vec3(s.velocity * 0.2f), colour,
                                        Random::Range(280.0f, 480.0f), {1, 1}, s);
    }
}

// Halving the angle makes one breath last 4 pi, which is 100 frames at SPRAY_ANGLE_STEP. The angle
// falls from 0, so the first 50 frames push outwards and the next 50 pull in, with a peak of 0.06.
float Blackhole::GridPulseForce(float angle) { return std::sin(angle / 2) * 0.15f * 0.4f; }

void Blackhole::Spray() {
    const Vec3 at = transform().position();
    const float r = Random::Range(0.6f, 1.2f);
    const Vec2 velocity = Vec2{std::cos(sprayAngle), std::sin(sprayAngle)} * (r * 0.11f);
    const float jitterAngle = Random::Range(0.0f, 2 * Mathf::PI);
    const Vec2 jitter = Vec2{std::cos(jitterAngle), std::sin(jitterAngle)} * Random::Range(0.05f, 0.2f);
    // The first part is the velocity turned a quarter clockwise and scaled down; the jitter, at
    // least 0.05 long, outweighs it and scatters the starting points.
    const Vec2 offset = Vec2{velocity.y * 0.05f, -velocity.x * 0.05f} + jitter;
    ParticleSettings s = m_CachedState;
    s.velocity = velocity;
    ParticleFactory::CreateParticle(at + Vec3(offset), particleSpewColour,
                                    Random::Range(280.0f, 480.0f), {1, 1}, s);
}

void Blackhole::Update() {
    // The pause freezes the round, this spray and pulse with it.
    if (paused()) return;
    m_CurrentSprayTime += Time::deltaTime();
    if (spewParticles && m_CurrentSprayTime >= TIME_TO_SPRAY) {
        m_CurrentSprayTime = 0;
        Spray();
    }
    // Turns on every frame, not just when a spark leaves: at 60 frames per second, sparks 15
    // frames apart differ by 108 degrees.
    sprayAngle -= SPRAY_ANGLE_STEP;
    // Both the spray (angle) and the pulse (half the angle) repeat every 4 pi: stay small.
    if (sprayAngle < -4 * Mathf::PI) sprayAngle += 4 * Mathf::PI;
    WarpingGrid::Instance()->ApplyImplosiveForce(GridPulseForce(sprayAngle), transform().position(),
                                                 GRID_PULSE_RADIUS);
}

}  // namespace Invaders

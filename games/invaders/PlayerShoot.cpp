/*
 * Fires pooled projectiles from a coroutine that BeginShooting starts and OnDisable ends by
 * clearing m_Shooting. Enabling alone does not start it, so BeginShooting is needed again after a
 * disable. Pausing keeps the loop alive but idle. Timed boosts change fields that the loop reads
 * as it runs, and are undone by name through Invoke.
 */
#include "games/invaders/PlayerShoot.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/Projectile.h"

namespace Invaders {
using namespace engine;

// Invoke and CancelInvoke below use these exact strings, so each name must match here and there.
PlayerShoot::PlayerShoot() {
    ExposeOperation("ResetSecBetweenShots", &PlayerShoot::ResetSecBetweenShots);
    ExposeOperation("ResetDoubleShooting", &PlayerShoot::ResetDoubleShooting);
}

void PlayerShoot::Awake() {
    if (Camera* cam = Camera::main()) m_Audio = cam->GetComponent<AudioPlayer>();
    m_Recoil = GetComponent<ShootRecoil>();
    m_RecoilOwner = dynamic_cast<Component*>(m_Recoil);
    m_InitialSecBetweenShots = secsBetweenShot;
}

void PlayerShoot::OnEnable() {
    if (m_PoolCreated) {
        for (Projectile* p : m_ObjectPool.GetActive()) p->ReturnProjectile();
    } else {
        m_ObjectPool = ObjectPool<Projectile>(bulletPrefab, numToPool);
        m_PoolCreated = true;
    }
    // An interval boost does not outlast a re-enable: its timer is cancelled first, so it cannot
    // fire later and cut a new boost short.
    if (m_SpeedBoost) {
        CancelInvoke("ResetSecBetweenShots");
        ResetSecBetweenShots();
    }
    m_DoubleShooting = false;
}

void PlayerShoot::OnDisable() { m_Shooting = false; }

void PlayerShoot::BeginShooting() {
    m_Shooting = true;
    // One firing loop per gun: a respawn begins the guns again while their loops still run.
    if (m_Loop.running()) StopCoroutine(m_Loop);
    m_Loop = StartCoroutine(Shoot());
}

Routine PlayerShoot::Shoot() {
    // A random start so that the guns do not fire in step.
    co_await WaitForSeconds(Random::Range(0.0f, secsBetweenShot));
    while (m_Shooting) {
        float wait = secsBetweenShot;
        if (m_Paused) {
            // The wait is needed before continue, or the paused loop would spin without ever
            // yielding.
            co_await WaitForSeconds(secsBetweenShot);
            continue;
        }
        for (int i = 0; i < bulletsPerBurst; ++i) {
            const int bulletDamage = i == 0 ? damage : 1;
            bool ok;
            const Vec3 at = transform().position();
            if (m_DoubleShooting) {
                const Vec3 side = transform().right() * DOUBLE_SHOT_OFFSET;
                const bool a = ShootProjectileAtPosition(at - side, bulletDamage);
                const bool b = ShootProjectileAtPosition(at + side, bulletDamage);
                ok = a && b;
            } else {
                ok = ShootProjectileAtPosition(at, bulletDamage);
            }
            // An empty pool: try again soon.
            wait = ok ? secsBetweenShot : secsBetweenShot * 0.1f;
            // This also follows the last shot, so a burst of three with both delays at 0.2 s
            // starts again every 0.8 s.
            if (bulletsPerBurst >= 2) co_await WaitForSeconds(secDelayBetweenBulletsInBurst);
        }
        co_await WaitForSeconds(wait);
    }
}

bool PlayerShoot::ShootProjectileAtPosition(Vec3 position, int dmg) {
    Projectile* p = m_ObjectPool.GetObject();
    if (!p) return false;
    p->transform().SetPosition({position.x, position.y, 0});
    p->Initialise(this, {0, 1}, dmg);
    if (m_Audio) m_Audio->PlayInstance(audioOnShoot);
    if (m_Recoil && m_RecoilOwner) m_Recoil->Execute();
    return true;
}

void PlayerShoot::PoolProjectile(Projectile* p) { m_ObjectPool.PoolObject(p); }

void PlayerShoot::DecrementSecBetweenShotsForSeconds(float decrement, float seconds) {
    if (m_SpeedBoost) return;
    m_SpeedBoost = true;
    // Keeps the interval to return to: 0.5 with a decrement of 0.4 runs at the 0.2 floor, then
    // goes back to 0.5.
    m_InitialSecBetweenShots = secsBetweenShot;
    secsBetweenShot = std::max(MIN_SEC_BETWEEN_SHOTS, secsBetweenShot - decrement);
    Invoke("ResetSecBetweenShots", seconds);
}

void PlayerShoot::ResetSecBetweenShots() {
    m_SpeedBoost = false;
    secsBetweenShot = m_InitialSecBetweenShots;
}

void PlayerShoot::DecrementSecBetweenShots(float decrement) {
    // During a boost the upgrade goes to the saved interval, so it takes effect when the boost
    // ends and is not overwritten by the reset.
    float& target = m_SpeedBoost ? m_InitialSecBetweenShots : secsBetweenShot;
    target = std::max(MIN_SEC_BETWEEN_SHOTS, target - decrement);
}

void PlayerShoot::DoubleShootingForSeconds(float seconds) {
    m_DoubleShooting = true;
    Invoke("ResetDoubleShooting", seconds);
}

}  // namespace Invaders

#pragma once
// One of the ship's guns: runs its own firing loop and takes its shots from a fixed pool of
// projectiles. Upgrades change its damage, burst, interval and double shot.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ObjectPool.h"

namespace engine {
class AudioClip;
}

namespace Invaders {

class AudioPlayer;
class Projectile;

class PlayerShoot : public engine::Component, public ProjectileReturn {
  public:
    /// Damage of the first shot of each burst.
    int damage = 1;
    /// The projectile template (a Projectile with DamageEnemies).
    std::string bulletPrefab;
    /// Seconds between bursts.
    float secsBetweenShot = 0.2f;
    std::shared_ptr<const engine::AudioClip> audioOnShoot;
    int bulletsPerBurst = 1;
    float secDelayBetweenBulletsInBurst = 0.2f;
    /// Size of the gun's projectile pool.
    int numToPool = 12;
    static constexpr float MIN_SEC_BETWEEN_SHOTS = 0.2f;
    static constexpr float DOUBLE_SHOT_OFFSET = 0.08f;

    PlayerShoot();
    /// Starts the firing loop.
    void BeginShooting();
    void Pause() { m_Paused = true; }
    void Resume() { m_Paused = false; }
    void PoolProjectile(Projectile* p) override;

    void DecrementSecBetweenShotsForSeconds(float decrement, float seconds);
    void DecrementSecBetweenShots(float decrement);
    void IncrementDamage(int increment) { damage += increment; }
    void IncrementShotBurst(int increment) { bulletsPerBurst += increment; }
    void DoubleShootingForSeconds(float seconds);

    bool shooting() const { return m_Shooting; }
    bool paused() const { return m_Paused; }
    bool doubleShooting() const { return m_DoubleShooting; }
    ObjectPool<Projectile>& pool() { return m_ObjectPool; }
    /// Fires one shot at `position` with `damage`; false when the pool had no projectile.
    bool ShootProjectileAtPosition(engine::Vec3 position, int damage);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Shoot();
    void ResetSecBetweenShots();
    void ResetDoubleShooting() { m_DoubleShooting = false; }

    bool m_Shooting = true;
    bool m_Paused = false;
    engine::Ref<AudioPlayer> m_Audio;
    ObjectPool<Projectile> m_ObjectPool;
    bool m_PoolCreated = false;
    float m_InitialSecBetweenShots = 0.2f;
    ShootRecoil* m_Recoil = nullptr;
    engine::Ref<engine::Component> m_RecoilOwner;
    bool m_SpeedBoost = false;
    bool m_DoubleShooting = false;
    engine::Coroutine m_Loop;
};

}  // namespace Invaders

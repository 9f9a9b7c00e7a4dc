#pragma once
// An enemy's gun on its own timer: fires from a pool of two projectiles through its list of
// directions in turn, pauses with the round and speeds up as the round empties.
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
class SpriteRenderer;
}  // namespace engine

namespace Invaders {

class AudioPlayer;
class Projectile;

class EnemyShoot : public engine::Component,
                   public ProjectileReturn,
                   public AdjustableShootSpeed,
                   public EnemyShootStatusChange {
  public:
    /// The enemy projectile template (a Projectile with DamagePlayer).
    std::string projectilePrefab;
    /// Base interval, seconds.
    float secsBetweenShot = 1.2f;
    /// Taken off the interval by each speed step.
    float shootSpeedDecrement = 0.3f;
    std::shared_ptr<const engine::AudioClip> audioOnShoot;
    int damage = 1;
    /// Directions used in turn; empty means straight down.
    std::vector<engine::Vec2> shootDirections;
    /// Shoot along the shooter's own up axis instead.
    bool shootBasedOnRotation = false;
    static constexpr int NUM_PROJ_TO_POOL = 2;

    void PoolProjectile(Projectile* p) override;
    void IncrementSpeed() override { secsBetweenShot -= shootSpeedDecrement; }
    void Begin() override;
    void Pause() override { m_Paused = true; }
    /// Clears the pause after a random 0.5 to 1.5 s, so enemies do not all fire together.
    void Resume() override;
    /// The next Begin is skipped.
    void StopActivation() { m_StopNextActivate = true; }

    bool shooting() const { return m_Shooting; }
    bool paused() const { return m_Paused; }
    int currentShootDirIndex() const { return m_CurrentShootDirIndex; }
    /// Fires one shot now if it can; true when a projectile went off.
    bool TryShoot();

    EnemyShoot();
    void Awake() override;
    void OnDestroy() override { m_ObjectPool.DestroyIdle(); }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine ShootRoutine();
    void Unpause() { m_Paused = false; }

    bool m_Shooting = false, m_Paused = false, m_StopNextActivate = false;
    engine::Ref<AudioPlayer> m_Audio;
    ObjectPool<Projectile> m_ObjectPool;
    int m_CurrentShootDirIndex = 0;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    bool m_HasParentRenderer = false;
};

}  // namespace Invaders

#pragma once
// An enemy gun that fires only when its mover or boss part asks.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ObjectPool.h"

namespace engine {
class AudioClip;
class SpriteRenderer;
}  // namespace engine

namespace Invaders {

class AudioPlayer;
class Projectile;

class EnemyShootWhenRequested : public engine::Component,
                                public ProjectileReturn,
                                public ShootRequestable {
  public:
    std::string projectilePrefab;
    std::shared_ptr<const engine::AudioClip> audioOnShoot;
    int damage = 1;
    std::vector<engine::Vec2> shootDirections;
    int numProjectilesToPool = 4;

    void PoolProjectile(Projectile* p) override;
    /// Fires along the next direction when the enemy is visible and a projectile is free.
    void RequestShoot() override;
    int currentShootDirIndex() const { return m_CurrentShootDirIndex; }

    void Awake() override;
    void OnDestroy() override { m_ObjectPool.DestroyIdle(); }
    void Start() override;

  private:
    engine::Ref<AudioPlayer> m_Audio;
    ObjectPool<Projectile> m_ObjectPool;
    int m_CurrentShootDirIndex = 0;
    engine::Ref<engine::SpriteRenderer> m_Renderer;
};

}  // namespace Invaders

/*
 * Each RequestShoot fires at most one pooled projectile, with no timer or pause of its own; the
 * caller sets the rhythm. A request that cannot be met is dropped, not queued, and leaves the
 * direction index unchanged. Spent projectiles come back through PoolProjectile.
 */
#include "games/invaders/EnemyShootWhenRequested.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/Projectile.h"

namespace Invaders {
using namespace engine;

void EnemyShootWhenRequested::Awake() {
    if (Camera* cam = Camera::main()) m_Audio = cam->GetComponent<AudioPlayer>();
    if (Transform* p = transform().parent()) m_Renderer = p->gameObject().GetComponent<SpriteRenderer>();
}

void EnemyShootWhenRequested::Start() {
    if (shootDirections.empty()) shootDirections = {{0, -1}};
    // The random start makes guns with the same list begin on different directions. With three
    // directions and a start of 1, the shots use 1, 2, 0 and so on.
    m_CurrentShootDirIndex = Random::Range(0, static_cast<int>(shootDirections.size()));
    m_ObjectPool = ObjectPool<Projectile>(projectilePrefab, numProjectilesToPool);
}

void EnemyShootWhenRequested::RequestShoot() {
    if (!IsVisible(m_Renderer.get()) || shootDirections.empty()) return;
    Projectile* p = m_ObjectPool.GetObject();
    if (!p) return;
    p->transform().SetPosition({transform().position().x, transform().position().y, 0});
    p->Initialise(this, shootDirections[static_cast<size_t>(m_CurrentShootDirIndex)], damage);
    if (m_Audio) m_Audio->PlayInstance(audioOnShoot);
    m_CurrentShootDirIndex =
        (m_CurrentShootDirIndex + 1) % static_cast<int>(shootDirections.size());
}

void EnemyShootWhenRequested::PoolProjectile(Projectile* p) { m_ObjectPool.PoolObject(p); }

}  // namespace Invaders

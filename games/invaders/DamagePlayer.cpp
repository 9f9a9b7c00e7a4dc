/*
 * Passes a projectile's damage to the hit listeners of a Player-tagged object it touches, then
 * returns the projectile.
 */
#include "games/invaders/DamagePlayer.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/DamageEnemies.h"
#include "games/invaders/Invaders.h"

namespace Invaders {
using namespace engine;

void DamagePlayer::Awake() { m_Projectile = GetComponent<PoolableProjectile>(); }

void DamagePlayer::OnTriggerEnter2D(Collider2D& other) {
    // A returned projectile is inactive, so a further contact in the same step does no damage.
    if (!gameObject().activeInHierarchy() || !m_Projectile) return;
    GameObject& o = other.gameObject();
    if (!o.CompareTag(Tags::Player)) return;
    HitAll(o, m_Projectile->damage());
    m_Projectile->ReturnProjectile();
}

}  // namespace Invaders

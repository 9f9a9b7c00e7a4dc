#include "games/invaders/DamageEnemies.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/Invaders.h"

namespace Invaders {
using namespace engine;

void HitAll(GameObject& target, int damage) {
    Ref<GameObject> keep = &target;
    for (HitListener* h : target.GetComponents<HitListener>()) {
        h->OnHit(damage);
        if (!keep) return;
    }
}

void DamageEnemies::Awake() { m_Projectile = GetComponent<PoolableProjectile>(); }

void DamageEnemies::OnTriggerEnter2D(Collider2D& other) {
    // A projectile hits one thing: once it has been returned, later contacts of the same step
    // find it inactive.
    if (!gameObject().activeInHierarchy() || !m_Projectile) return;
    GameObject& o = other.gameObject();
    if (!o.CompareTag(Tags::Enemy) && !o.CompareTag(Tags::Blackhole)) return;
    HitAll(o, m_Projectile->damage());
    m_Projectile->ReturnProjectile();
}

}  // namespace Invaders

/*
 * A trigger contact and a reported hit both end in Remove, which spawns a particle burst and
 * switches the object off.
 */
#include "games/invaders/Shield.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/DamageEnemies.h"
#include "games/invaders/ParticleBursts.h"
#include "games/invaders/StationaryMovement.h"

namespace Invaders {
using namespace engine;

void Shield::OnTriggerEnter2D(Collider2D& other) {
    // A further contact after the shield has gone off must not deal damage again.
    if (!gameObject().activeInHierarchy()) return;
    GameObject& o = other.gameObject();
    const bool enemy = o.CompareTag(Tags::Enemy) && !o.GetComponent<StationaryMovement>();
    if (!enemy && !o.CompareTag(Tags::Blackhole)) return;
    HitAll(o, damage);
    Remove();
}

// The amount is ignored: one hit of any strength uses up the shield.
void Shield::OnHit(int) {
    if (gameObject().activeInHierarchy()) Remove();
}

void Shield::Remove() {
    SpawnHueBurst(transform().position(), {numOfParticlesOnDeath, 0.09f, 20, true});
    gameObject().SetActive(false);
}

}  // namespace Invaders

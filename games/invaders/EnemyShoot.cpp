/*
 * Begin starts a coroutine that calls TryShoot at partly random intervals until OnDisable clears
 * m_Shooting. A pause leaves that loop running and only makes TryShoot refuse, so firing picks up
 * again at a later try. Projectiles come from the pool and are given this object as the place to
 * return to, through PoolProjectile.
 */
#include "games/invaders/EnemyShoot.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/Projectile.h"

namespace Invaders {
using namespace engine;

// Resume invokes the operation by this string, so both names must match.
EnemyShoot::EnemyShoot() { ExposeOperation("Unpause", &EnemyShoot::Unpause); }

void EnemyShoot::Awake() {
    if (Camera* cam = Camera::main()) m_Audio = cam->GetComponent<AudioPlayer>();
    if (Transform* p = transform().parent()) {
        m_SpriteRenderer = p->gameObject().GetComponent<SpriteRenderer>();
        // Tells a gun that never had a parent renderer, which may fire regardless of visibility,
        // from one whose renderer has since gone.
        m_HasParentRenderer = m_SpriteRenderer.get() != nullptr;
    }
}

void EnemyShoot::Start() {
    if (shootDirections.empty()) shootDirections = {{0, -1}};
    m_CurrentShootDirIndex = Random::Range(0, static_cast<int>(shootDirections.size()));
    m_ObjectPool = ObjectPool<Projectile>(projectilePrefab, NUM_PROJ_TO_POOL);
}

void EnemyShoot::OnEnable() { GameManager::EnemyShoots.Add(this); }

void EnemyShoot::OnDisable() {
    GameManager::EnemyShoots.Remove(this);
    m_Shooting = false;
}

void EnemyShoot::Begin() {
    // The request to skip is used up here, so the Begin after this one starts the gun normally.
    if (m_StopNextActivate) {
        m_StopNextActivate = false;
        return;
    }
    m_Shooting = true;
    StartCoroutine(ShootRoutine());
}

void EnemyShoot::Resume() { Invoke("Unpause", Random::Range(0.5f, 1.5f)); }

bool EnemyShoot::TryShoot() {
    // A shooter whose enemy was destroyed (renderer gone) or is off screen holds its fire.
    const bool visible = !m_HasParentRenderer || IsVisible(m_SpriteRenderer.get());
    if (!visible || m_Paused || shootDirections.empty()) return false;
    Projectile* p = m_ObjectPool.GetObject();
    // With no projectile free the shot is dropped and the direction index stays where it was.
    if (!p) return false;
    p->transform().SetPosition({transform().position().x, transform().position().y, 0});
    const Vec2 dir = shootBasedOnRotation
                         ? Vec2(transform().up())
                         : shootDirections[static_cast<size_t>(m_CurrentShootDirIndex)];
    p->Initialise(this, dir, damage);
    if (m_Audio) m_Audio->PlayInstance(audioOnShoot);
    m_CurrentShootDirIndex =
        (m_CurrentShootDirIndex + 1) % static_cast<int>(shootDirections.size());
    return true;
}

Routine EnemyShoot::ShootRoutine() {
    // The random first wait keeps guns started together from firing in unison. At 1.2 s, a shot is
    // followed by 1.2 to 1.8 s of waiting and a refused try by exactly 1.2 s. The interval is read
    // anew for each wait, so a speed step shows from the next one.
    co_await WaitForSeconds(Random::Range(0.0f, secsBetweenShot));
    while (m_Shooting) {
        if (TryShoot()) {
            co_await WaitForSeconds(Random::Range(0.0f, secsBetweenShot * 0.5f));
            co_await WaitForSeconds(secsBetweenShot);
        } else {
            co_await WaitForSeconds(secsBetweenShot);
        }
    }
}

void EnemyShoot::PoolProjectile(Projectile* p) { m_ObjectPool.PoolObject(p); }

}  // namespace Invaders

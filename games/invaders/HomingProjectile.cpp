/*
 * Pushes a projectile along its own up axis and, after a delay, turns that axis towards the ship,
 * so the velocity follows the nose with a lag. When its time is up it bursts, denting the grid,
 * and goes back to its pool.
 */
#include "games/invaders/HomingProjectile.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void HomingProjectile::Awake() {
    Projectile::Awake();
    if (!PLAYER) PLAYER = GameObject::FindWithTag(Tags::Player);
}

void HomingProjectile::Update() {
    if (m_Paused) return;
    const float dt = Time::deltaTime();
    m_CurrentExecutionTime += dt;
    if (m_CurrentExecutionTime >= delayToTurn && PLAYER) {
        const Vec2 to = Vec2(PLAYER->transform().position()) - Vec2(transform().position());
        // On top of the ship there is no direction to turn to, so the heading stays.
        if (to.sqrMagnitude() > 1e-8f) {
            // Up is 0 degrees here but atan2 measures from the right, hence the 90.
            const float target = std::atan2(to.y, to.x) * Mathf::Rad2Deg - 90;
            const float current = transform().eulerAngles().z;
            // Closes a share of the shortest angle; the clamp stops a long frame from
            // overshooting.
            const float turned =
                current + Mathf::DeltaAngle(current, target) * Mathf::Clamp01(dt * turnSpeed);
            transform().SetEulerAngles({0, 0, turned});
        }
    }
    if (m_Rigidbody2D) m_Rigidbody2D->AddForce(Vec2(transform().up()) * moveForce);
    m_CurrentTimeAlive += dt;
    if (m_CurrentTimeAlive >= timeAlive) {
        Explode();
        ReturnProjectile();
    }
}

void HomingProjectile::RemoveFromGame() {
    Explode();
    ReturnProjectile();
}

void HomingProjectile::Explode() {
    const Vec3 at = transform().position();
    WarpingGrid::Instance()->ApplyExplosiveForce(5, at, 1.3f);
    const float h1 = Random::Range(0.0f, 6.0f);
    // Hues run from 0 to 6 and wrap: 5.5 + 1.5 becomes 1.
    const float h2 = std::fmod(h1 + Random::Range(0.0f, 2.0f), 6.0f);
    const Color a = HsvSixths(h1, 0.5f, 1), b = HsvSixths(h2, 0.5f, 1);
    ParticleSettings s;
    s.lengthMultiplier = 30;
    s.velocityDampModifier = 0.94f;
    s.ignoreEffectors = true;
    s.canBeCollectedByPlayer = false;
    s.maxLengthClamp = 1.5f;
    s.removeWhenAlphaReachesThreshold = true;
    for (int i = 0; i < numOfParticlesToSpawnWhenTimeUp; ++i) {
        // A draw of 2 gives 0.03, a draw of 3 gives 0.04.
        const float speed = (1 - 1 / Random::Range(2.0f, 3.0f)) * 12 * 0.005f;
        const float angle = Random::Range(0.0f, 2 * Mathf::PI);
        s.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        ParticleFactory::CreateParticle(at, Color::Lerp(a, b, Random::value()),
                                        Random::Range(280.0f, 480.0f), {1, 1}, s);
    }
}

}  // namespace Invaders

/*
 * Flies a pooled shot from launch to return. OnEnable resets the age and gathers the force fields,
 * Initialise sets the owner and gives the push, and Update then stirs the grid, bends the path,
 * turns the shot and adds to its age until ReturnProjectile hands it back. Pause stops both motion
 * and ageing, since Update returns early while the flag is set.
 */
#include "games/invaders/Projectile.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void Projectile::Awake() { m_Rigidbody2D = GetComponent<Rigidbody2D>(); }

// The fields are gathered once per activation, so one that appears during the flight does not bend
// this shot.
void Projectile::OnEnable() {
    m_CurrentTimeAlive = 0;
    m_Effectors.clear();
    for (ParticleEffector* e : Engine::Get().FindObjectsOfType<ParticleEffector>())
        if (e->effectProjectiles) m_Effectors.emplace_back(e);
}

void Projectile::FaceDirection(Vec2 dir) {
    // A near-zero direction has no usable angle, so the present facing stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    // atan2 measures from the x axis but the up side must lead, hence the 90 degrees taken off:
    // dir (1, 0) gives 0 - 90 = -90, up turned to the right.
    const float angle = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg - 90;
    transform().SetEulerAngles({0, 0, angle});
}

void Projectile::Initialise(ProjectileReturn* owner, Vec2 dir, int dmg) {
    m_Owner = owner;
    // The interface pointer cannot tell whether its object still lives; this Ref can, and
    // ReturnProjectile checks both.
    m_OwnerLife = dynamic_cast<Object*>(owner);
    m_Damage = dmg;
    m_Paused = false;
    if (m_Rigidbody2D) {
        // Clears what is left of an earlier flight, which would otherwise add to the new push.
        m_Rigidbody2D->SetVelocity({});
        m_Rigidbody2D->AddForce(dir * moveForce);
    }
    FaceDirection(dir);
}

Vec2 Projectile::EffectorForce() {
    Vec2 sum;
    const Vec3 here = transform().position();
    for (size_t i = 0; i < m_Effectors.size();) {
        ParticleEffector* e = m_Effectors[i].get();
        if (!e) {
            // The next entry slides into slot i, so i is not advanced here.
            m_Effectors.erase(m_Effectors.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
        if (!e->isActiveAndEnabled() || e->force == 0 || !e->effectProjectiles) continue;
        const Vec3 there = e->transform().position();
        const Vec2 c = Vec2(there) - Vec2(here);
        const float b = Vec3::Distance(there, here);
        // Skips a field out of reach, and one so close that dividing by b would give no sound
        // direction.
        if (b * b > e->distance * e->distance || b < 1e-6f) continue;
        const Vec2 u = c / b;
        // Falls from 1 at the centre towards 0: at b = 100 it is 10000 / 20000 = 0.5.
        const float fall = EFFCTOR_OFFSET / (b * b + EFFCTOR_OFFSET);
        switch (e->effectorType) {
            case ParticleEffector::EffectorType::Attraction: sum += u * fall * e->force; break;
            case ParticleEffector::EffectorType::Repel: sum -= u * fall * (e->force * 8); break;
            case ParticleEffector::EffectorType::BlackHole:
                sum += u * fall * (e->force * 2);
                // Close in, a black hole also swirls the shot around itself.
                if (b < e->rotateDistance) sum += Vec2{u.y * 45, -u.x * 45} / (b + 100) * e->force;
                break;
        }
    }
    return sum;
}

void Projectile::Update() {
    if (m_Paused) return;
    const float dt = Time::deltaTime();
    const Vec2 velocity = m_Rigidbody2D ? m_Rigidbody2D->velocity() : Vec2{};
    WarpingGrid::Instance()->ApplyDirectedForce(velocity * 0.002f, transform().position(), 0.5f);
    const Vec2 sum = EffectorForce();
    if (sum.sqrMagnitude() >= 1e-10f && m_Rigidbody2D) {
        // Scales the push by frame length: dt * 30 is 1 at 30 frames per second and 0.5 at 60.
        m_Rigidbody2D->AddForce(sum * (dt * 30) * effectorMultiplier);
        FaceDirection(m_Rigidbody2D->velocity());
    }
    m_CurrentTimeAlive += dt;
    if (m_CurrentTimeAlive >= timeAlive) ReturnProjectile();
}

void Projectile::ReturnProjectile() {
    if (m_Owner && m_OwnerLife) {
        m_Owner->PoolProjectile(this);
    } else {
        // The gun that fired it is gone and its pool with it.
        gameObject().SetActive(false);
        Destroy(&gameObject());
    }
}

void Projectile::Pause() {
    // A second Pause would overwrite the stored velocity with zero.
    if (m_Paused) return;
    if (m_Rigidbody2D) {
        m_StoredVel = m_Rigidbody2D->velocity();
        m_Rigidbody2D->SetVelocity({});
    }
    m_Paused = true;
}

void Projectile::Resume() {
    if (!m_Paused) return;
    if (m_Rigidbody2D) m_Rigidbody2D->SetVelocity(m_StoredVel);
    m_Paused = false;
}

}  // namespace Invaders

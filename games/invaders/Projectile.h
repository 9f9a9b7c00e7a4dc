#pragma once
// A pooled shot: pushed off in a direction, bent by force fields on its way, stirring the
// background grid, and handed back to its owner's pool when its time is up or it hits.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class Rigidbody2D;
}

namespace Invaders {

class ParticleEffector;

class Projectile : public engine::Component, public PoolableProjectile {
  public:
    /// Force of the launch push (and of a homing missile's continuous thrust).
    float moveForce = 100;
    /// Seconds of flight.
    float timeAlive = 2.0f;
    /// Strength of force-field bending.
    float effectorMultiplier = 200;
    static constexpr float EFFCTOR_OFFSET = 10000;

    int damage() const override { return m_Damage; }
    /// Back to the owner's pool (which deactivates it).
    void ReturnProjectile() override;

    /// Launches the projectile along `dir` for `owner` with `damage`.
    void Initialise(ProjectileReturn* owner, engine::Vec2 dir, int damage);
    /// Stops it where it is, keeping its velocity for Resume.
    void Pause();
    void Resume();
    bool paused() const { return m_Paused; }
    float currentTimeAlive() const { return m_CurrentTimeAlive; }
    engine::Vec2 storedVelocity() const { return m_StoredVel; }
    /// The sum of the force fields' pulls at the projectile's position this frame.
    engine::Vec2 EffectorForce();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  protected:
    /// Turns the projectile so its up side points along `dir`.
    void FaceDirection(engine::Vec2 dir);

    engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;
    float m_CurrentTimeAlive = 0;
    bool m_Paused = false;
    ProjectileReturn* m_Owner = nullptr;
    engine::Ref<engine::Object> m_OwnerLife;
    std::vector<engine::Ref<ParticleEffector>> m_Effectors;
    engine::Vec2 m_StoredVel;
    int m_Damage = 1;
};

}  // namespace Invaders

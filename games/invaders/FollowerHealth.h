#pragma once
// The health of a follower ship flying with the player: shrinks when hit, bursts and switches
// itself off at 0, and dies at once when it touches an enemy or a black hole.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ParticleSettings.h"

namespace Invaders {

class FollowerHealth : public engine::Component, public HitListener {
  public:
    /// Health at each enabling.
    int maxHealth = 2;
    int numOfParticlesOnDeath = 20;
    int numOfParticlesOnDamage = 10;
    /// Not used by the explosion, whose colours are random.
    engine::Color particleColour = engine::Color::white();
    /// Percent of width lost per survived hit.
    float percentageScaleDownWhenHit = 10;

    void OnHit(int damage) override;
    int currentHealth() const { return m_CurrentHealth; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void Explode(int count);
    engine::Routine Shrink(float targetWidth);

    int m_CurrentHealth = 2;
    engine::Vec3 m_InitialScale{1, 1, 1};
    ParticleSettings m_CachedState;
};

}  // namespace Invaders

#pragma once
// A challenge-wave enemy's death: instead of vanishing it stops, shrinks away and bursts into
// a few particles the ship cannot collect.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/invaders/ParticleSettings.h"

namespace Invaders {

class ChallengeMovement;
class EnemyHealth;

class ChallengeEnemyOnDeath : public engine::Component {
  public:
    engine::Color particleColour = engine::Color::Hex(0xFFD43B);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnDestroyHook();
    engine::Routine ShrinkAndBurst();

    ParticleSettings m_CachedParticle;
    engine::Ref<ChallengeMovement> m_Movement;
    engine::Ref<EnemyHealth> m_EnemyHealth;
    bool m_Dying = false;
};

}  // namespace Invaders

#pragma once
// Drops a power-up where its enemy dies: one drawn by weight, or the list's first for the
// round's last enemy. It goes before the enemy's RoundEnemyImpl, so that when it hears of the
// death the round still counts this enemy.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "games/invaders/PowerUpSpawn.h"

namespace Invaders {

class EnemyHealth;
class GameManager;

class DropPowerUpOnDeath : public engine::Component {
  public:
    std::vector<PowerUpSpawn> powerUps;

    /// The entry drawn for a uniform value `u` in [0, 1]; the last one when rounding leaves
    /// something over. -1 for an empty list.
    int Draw(float u) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Drop();

    static inline engine::Ref<GameManager> GAME_MANAGER;
    engine::Ref<EnemyHealth> m_EnemyHealth;
    float m_TotalWeight = 0;
    engine::ScopedConnection m_Sub;
};

}  // namespace Invaders

#pragma once
// The owner of a round's enemies that do not hold the round open (stationary ones and those
// that carry a force field).
#include <vector>

#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace Invaders {

class EnemyHealth;

class StationaryContainer : public RoundOwner {
  public:
    void AddEnemy(RoundEnemy* e);
    int GetEnemyCount() const;
    /// The health components of the contained enemies that have one, in container order.
    std::vector<EnemyHealth*> GetAliveEnemies() const;

    void RemoveEnemyFromRound(RoundEnemy* enemy) override { Remove(enemy); }
    void EnemyEscapedRound(RoundEnemy* enemy) override { Remove(enemy); }

  private:
    void Remove(RoundEnemy* enemy);
    struct Entry {
        engine::Ref<engine::Object> owner;
        RoundEnemy* enemy;
    };
    std::vector<Entry> m_StationaryEnemies;
};

}  // namespace Invaders

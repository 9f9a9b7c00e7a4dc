#pragma once
// One round (a wave): the root of a round template whose children are its enemies in their
// formation. It counts down as its enemies die or escape and reports its end to the object
// tagged "GameController".
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/StationaryContainer.h"

namespace engine {
class SpriteRenderer;
}

namespace Invaders {

class EnemyHealth;

class Round : public engine::Component, public RoundOwner {
  public:
    using RoundType = Invaders::RoundType;
    using RendererList = std::vector<engine::Ref<engine::SpriteRenderer>>;

    /// Raised for every counted enemy that is destroyed or escapes.
    Action onEnemyRemoved;
    RoundType roundType = RoundType::Wave;
    /// The face renderers of each formation row.
    RendererList enemySpritesRow1, enemySpritesRow2, enemySpritesRow3, enemySpritesRow4,
        enemySpritesRow5;
    /// Row 1 gets a random face per enemy instead of one face per row.
    bool randomRowEnemies = false;
    /// The round's non-stationary enemies, in child order.
    std::shared_ptr<std::vector<engine::Ref<EnemyHealth>>> enemies =
        std::make_shared<std::vector<engine::Ref<EnemyHealth>>>();

    Round();
    /// Begins every mover now and every shooter 1 s later.
    void StartRound();
    int maxEnemies() const { return m_MaxEnemies; }
    int enemiesRemaining() const { return m_EnemyCount; }
    int enemiesKilled() const { return m_EnemiesKilled; }
    /// Row `n` (1..5).
    RendererList& Row(int n);
    StationaryContainer& stationaryEnemies() { return m_StationaryEnemies; }

    void RemoveEnemyFromRound(RoundEnemy* enemy) override;
    void EnemyEscapedRound(RoundEnemy* enemy) override;

    void Awake() override;

  private:
    void StartShooting();
    void CheckRemoval();

    int m_EnemyCount = 0;
    RoundManagement* m_GameManager = nullptr;
    engine::Ref<engine::Component> m_GameManagerOwner;
    std::vector<EnemyMove*> m_EnemiesMove;
    std::vector<EnemyShootStatusChange*> m_EnemiesShoot;
    std::vector<engine::Ref<engine::Component>> m_MoveOwners, m_ShootOwners;
    int m_MaxEnemies = 0;
    int m_EnemiesKilled = 0;
    StationaryContainer m_StationaryEnemies;
    bool m_Over = false;
};

}  // namespace Invaders

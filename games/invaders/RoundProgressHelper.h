#pragma once
// Near the end of a wave, removes enemies that linger off screen so the wave can end.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Invaders {

class EnemyHealth;
class GameManager;

class RoundProgressHelper : public engine::Component {
  public:
    using EnemyList = std::vector<engine::Ref<EnemyHealth>>;
    engine::Ref<GameManager> gameManager;
    static constexpr float ENEMY_PERCENT = 0.3f;
    static constexpr float WAIT_TIME = 4.0f;
    static constexpr float CHECK_WAIT_TIME = 3.0f;

    /// Watches the current round's enemies (a wave's own list; nothing for other rounds).
    void GetRoundEnemies();
    const EnemyList& watched() const { return *m_RoundEnemies; }
    size_t pendingChecks() const { return m_EnemyChecks.size(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Sweep();
    engine::Routine SecondLook();
    static bool OffScreen(EnemyHealth* e);

    std::shared_ptr<EnemyList> m_RoundEnemies = std::make_shared<EnemyList>();
    int m_MaxRoundEnemies = 0;
    EnemyList m_EnemyChecks;
    bool m_NewRound = false;
    engine::ScopedConnection m_Subscription;
};

}  // namespace Invaders

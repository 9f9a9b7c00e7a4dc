#pragma once
// The title scene's backdrop: plays random rounds of enemies, one after another.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"

namespace Invaders {

class MenuEnemyDirector : public engine::Component, public RoundManagement {
  public:
    /// Round template names.
    std::vector<std::string> menuRounds;

    void OnChallengeRoundOver(int, int) override {}
    void OnRoundOver() override;
    void Start() override;
    int roundIndex() const { return m_RoundIndex; }

  private:
    engine::Routine First();
    class Round* CreateRound();

    int m_RoundIndex = 0;
};

}  // namespace Invaders

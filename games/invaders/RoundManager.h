#pragma once
// A plain sequential starter of round templates (creates them; never starts them).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Invaders {

class RoundText;

class RoundManager : public engine::Component {
  public:
    engine::Ref<RoundText> roundText;
    std::vector<std::string> roundPrefabs;

    void Begin();
    void BeginNextRound();
    int currentRound() const { return m_RoundIndex + 1; }
    bool complete() const { return m_Complete; }

  private:
    int m_RoundIndex = 0;
    bool m_Complete = false;
};

}  // namespace Invaders

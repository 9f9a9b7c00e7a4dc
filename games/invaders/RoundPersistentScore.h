#pragma once
// The best round reached, kept in the preference "rounds" and carried through scene loads.
#include "engine/Component.h"

namespace Invaders {

class RoundPersistentScore : public engine::Component {
  public:
    static constexpr const char* KEY = "rounds";
    /// The most rounds ever completed.
    int highestRound = 0;

    /// Records `round` completed rounds; stores it when it beats the best.
    void SetRound(int round);
    void Awake() override;
};

}  // namespace Invaders

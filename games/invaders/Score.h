#pragma once
// The points of the current game, shown on the HUD.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace Invaders {

class Score : public engine::Component {
  public:
    /// The points collected so far.
    int score = 0;
    engine::Ref<engine::Text> scoreText;

    void Add(int points);
    /// Takes `points` off (a purchase).
    void Spend(int points) { Add(-points); }
    void Start() override;
};

}  // namespace Invaders

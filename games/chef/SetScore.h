#pragma once
// The title menu's best-score label: takes the score of the game just played into the best
// score when it beats it, shows "HighScore: " and the best, and clears the carried score.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace chef {

class SetScore : public engine::Component {
  public:
    std::string GameId = "2";
    engine::Ref<engine::Text> HighScoreText;

    void Start() override;
};

}  // namespace chef

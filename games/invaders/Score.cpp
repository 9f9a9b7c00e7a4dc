#include "games/invaders/Score.h"

#include <string>

#include "engine/ui/Text.h"

namespace Invaders {

void Score::Start() { Add(0); }

void Score::Add(int points) {
    score += points;
    if (scoreText) scoreText->text = std::to_string(score);
}

}  // namespace Invaders

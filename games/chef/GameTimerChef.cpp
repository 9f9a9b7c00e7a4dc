/*
 * Derives the time left from the scene's own clock each frame instead of counting down, so no
 * error builds up.
 */
#include "games/chef/GameTimerChef.h"

#include <cmath>
#include <string>

#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "games/chef/GameManager.h"

namespace chef {

// With 45 s, 43.5 s elapsed gives 2, while 44.5 s leaves 0.5, which rounds to 0 and ends the game.
int GameTimerChef::Remaining(float levelSeconds, float elapsed) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(levelSeconds - elapsed));
}

void GameTimerChef::Awake() {
    if (!timerText) timerText = GetComponent<engine::Text>();
}

void GameTimerChef::Update() {
    if (!gm || gm->gameOver) return;
    const int remaining = Remaining(levelSeconds, engine::Time::timeSinceLevelLoad());
    if (timerText) timerText->text = std::to_string(std::max(remaining, 0));
    if (remaining <= 0 && !levelEnded) {
        levelEnded = true;
        gm->GameOver(true);
    }
}

}  // namespace chef

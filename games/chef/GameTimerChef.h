#pragma once
// The countdown: writes the whole seconds left to its text each frame while the game runs and
// ends the game, once, when they reach 0.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace chef {

class GameManager;

class GameTimerChef : public engine::Component {
  public:
    /// Length of the level in seconds.
    float levelSeconds = 45;
    engine::Ref<GameManager> gm;
    /// The text written to (default: the Text on this object).
    engine::Ref<engine::Text> timerText;
    /// GameOver(true) has been called.
    bool levelEnded = false;

    /// Seconds left for `elapsed` seconds of play, rounded to the nearest whole number (ties
    /// to even).
    static int Remaining(float levelSeconds, float elapsed);

    void Awake() override;
    void Update() override;
};

}  // namespace chef

#pragma once
// The run's countdown, on the countdown text: started by the first tap, shown in whole
// seconds (halves to even), it tells the player when it runs out. Coins add time.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace ninja {

class GameManagerNinjaRun;
class PlayerController;

class Timer : public engine::Component {
  public:
    // Set by the scene.
    /// Seconds of a run.
    float levelSeconds = 60;
    /// The manager (not used by the countdown itself).
    engine::Ref<GameManagerNinjaRun> gm;
    /// Told when the time is up; found at start when the scene leaves it unset.
    engine::Ref<PlayerController> pc;

    // Run-time state.
    float secondLeft = 0;
    bool timerStarted = false;
    bool _isEndOfLevel = false;

    void Start() override;
    void Update() override;

    /// secondLeft = levelSeconds, and counting.
    void StartTimer();
    void StopTimer();
    /// Adds `time` seconds to what is left.
    void AddTime(int time);

  private:
    void Show();
    engine::Ref<engine::Text> m_text;
};

}  // namespace ninja

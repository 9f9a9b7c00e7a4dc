#pragma once
// The time coin's idle animation: it spins about the vertical axis and bobs half a unit up and
// down each second, until `stop` is set.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace ninja {

class CoinController : public engine::Component {
  public:
    /// Degrees turned each frame.
    static constexpr float kSpinPerFrame = 2;
    /// Height of a bob, world units, and the seconds of each half.
    static constexpr float kBobHeight = 0.5f;
    static constexpr float kBobHalfSeconds = 0.5f;

    /// Ends the bobbing at its next step.
    bool stop = false;

    void Start() override;
    /// Stops the bobbing and lifts the coin away.
    void GoUp();

  private:
    engine::Routine Spin();
    engine::Routine Bounce();
};

}  // namespace ninja

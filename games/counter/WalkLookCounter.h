#pragma once
// How a walking character looks on the street: at its start its layers are put in front of
// the characters further up the pavement (and of earlier ones in its own lane), and its walk
// cycle starts at its own phase and steps as fast as the character walks. Scene dressing
// only: it draws no random numbers, so the game's draws stay as they are.
#include "engine/Component.h"

namespace counter {

class WalkLookCounter : public engine::Component {
  public:
    /// Sorting orders a character's layers span (its layers use 0 .. kLayerSpan - 1).
    static constexpr int kLayerSpan = 10;
    /// The walking speed (units per frame) at which the cycle plays at its own pace.
    static constexpr float kNaturalSpeed = 0.05f;

    void Start() override;

  private:
    /// Characters started so far (their order in a lane).
    static unsigned s_started;
};

}  // namespace counter

#pragma once
// A hint object that hides itself a few seconds after it is shown.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace characters {

class SpeechBubble : public engine::Component {
  public:
    /// Seconds the hint stays up after the scene starts.
    int DeactivateTime = 2;
    /// The hint's own object (taken at start).
    engine::Ref<engine::GameObject> SpeechBubbleObject;

    void Start() override;
    /// Hides the hint now.
    void DeactivateMsg();
    /// Hides the hint `seconds` from now (scaled game time).
    void DeactivateMsgAfterSeconds(int seconds);

  private:
    engine::Routine HideAfter(int seconds);
};

}  // namespace characters

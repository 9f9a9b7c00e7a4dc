#pragma once
// A message text that fades in and out: the warning line and the "Ready?!" status line.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace kungfu {

class WarningMsg : public engine::Component {
  public:
    /// Seconds of the fade in and of the fade out.
    static constexpr float kFadeInSeconds = 0.25f;
    static constexpr float kFadeOutSeconds = 0.1f;

    engine::Ref<engine::Text> _warningMsg;
    /// The text colour as the scene sets it, and the same with alpha 0.
    engine::Color _warningMsgColorAlpha;
    engine::Color _warningMsgColorNoAlpha;

    void Awake() override;

    /// Shows `txt`, fading it in.
    void ActivateMsgWithText(const std::string& txt);
    /// Fades the text out.
    void DeactivateMsg();
    /// Starts DeactivateMsgAfter(seconds).
    void DeactivateMsgAfterSeconds(int seconds);
    /// Waits `seconds`, then fades the text out.
    engine::Routine DeactivateMsgAfter(int seconds);

  private:
    void FadeTo(engine::Color target, float seconds, bool eased);
};

}  // namespace kungfu

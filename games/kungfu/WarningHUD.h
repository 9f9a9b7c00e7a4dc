#pragma once
// The red warning overlay: an attacker at the VIP starts it; it fades in over FadeInDuration
// seconds and then ends the match with "Game Over", unless the VIP is freed first.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

namespace kungfu {

class MainGame;
class WarningMsg;

class WarningHUD : public engine::Component {
  public:
    /// Largest alpha step of one frame.
    static constexpr float kMaxAlphaStep = 0.7f;
    /// The overlay's alpha once the match is lost.
    static constexpr float kLostAlpha = 0.4f;

    /// Seconds from the first warning to the loss.
    float FadeInDuration = 3;

    bool _IsOnWarning = false;
    /// Time since scene load at which the warning becomes a loss; 0: no warning running.
    float _fadeInDueTime = 0;
    engine::Color _current_color;
    engine::Ref<engine::GameObject> _her;
    engine::Ref<engine::Image> _warningHUD;
    engine::Ref<MainGame> _mainGame;
    engine::Ref<WarningMsg> _warningMsg;

    void Start() override;
    void Update() override;

    void StartWarning();
    void StopWarning();
    /// Ends the match as lost (once).
    void EndGameLose();
    /// Applies _current_color to the overlay image.
    void AnimateWarningHUD();
};

}  // namespace kungfu

#pragma once
// Plays an intro clip on its object by the unscaled clock, so menus animate while the game
// is paused (time scale 0).
#include <memory>

#include "engine/Component.h"

namespace engine {
class AnimationClip;
}

namespace whackamole {

class WAMAnimateUI : public engine::Component {
  public:
    std::shared_ptr<const engine::AnimationClip> introAnimation;
    /// Seconds into the clip.
    float animationTime = 0;
    bool isAnimating = false;
    /// Play whenever the object is enabled.
    bool playOnEnabled = true;
    // The unscaled clock (game seconds since start-up, running on while the time scale is 0;
    // headless it advances a frame's length a frame, so menus animate the same every run).
    double currentTime = 0;
    double previousTime = 0;
    double deltaTime = 0;

    /// Starts the clip from its beginning (nothing without one).
    void PlayAnimation();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace whackamole

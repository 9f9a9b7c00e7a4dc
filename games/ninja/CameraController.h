#pragma once
// The main camera of the run: follows the player sideways (at most 0.5 units a frame) while
// the game is playing, and shakes on a crash.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Transform;
}

namespace ninja {

class CameraController : public engine::Component {
  public:
    /// The most the camera moves in one frame, world units.
    static constexpr float kStep = 0.5f;

    // Set by the scene.
    /// Where the camera stands from the player (x) and from itself (y, z).
    engine::Vec3 offset{};
    float shakeDuration = 0.1f;
    float shakeAmount = 0.2f;
    float decreaseFactor = 0.3f;

    // Run-time state.
    engine::Ref<engine::GameObject> playerTransform;
    engine::Vec3 originalPos{};
    float currentShakeDuration = 0;

    void Start() override;
    void Update() override;
    /// Shakes the camera around where it is now (it is not moved back).
    void ShakeCamera();

  private:
    engine::Routine Shake();
};

}  // namespace ninja

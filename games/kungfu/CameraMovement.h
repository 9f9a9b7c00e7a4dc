#pragma once
// The camera follows the fighter along x with critically damped smoothing.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace kungfu {

class CameraMovement : public engine::Component {
  public:
    /// Smoothing time in seconds.
    float dampTime = 0.15f;

    /// The smoothing state (units per second).
    engine::Vec3 velocity{};
    engine::Ref<engine::GameObject> _player;

    void Start() override;
    void Update() override;

    /// One step of critically damped smoothing from `current` towards `target` over `dt`
    /// with smoothing time `smoothTime`, no speed limit; updates `vel`.
    static float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt);
};

}  // namespace kungfu

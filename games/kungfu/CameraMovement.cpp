#include "games/kungfu/CameraMovement.h"

#include <algorithm>

#include "engine/Time.h"

namespace kungfu {

void CameraMovement::Start() {
    _player = engine::GameObject::Find("Player");
}

float CameraMovement::SmoothDamp(float current, float target, float& vel, float smoothTime,
                                 float dt) {
    // A critically damped spring, integrated exactly for the step (rational approximation of
    // the exponential, as game cameras usually do).
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

void CameraMovement::Update() {
    if (!_player) return;
    engine::Vec3 pos = transform().position();
    pos.x = SmoothDamp(pos.x, _player->transform().position().x, velocity.x, dampTime,
                       engine::Time::deltaTime());
    transform().SetPosition(pos);
}

}  // namespace kungfu

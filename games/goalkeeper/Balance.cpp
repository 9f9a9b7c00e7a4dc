#include "games/goalkeeper/Balance.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace goalkeeper {

bool Balance::standing = true;

float Balance::DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

void Balance::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void Balance::Update() {
    if (!standing || !rb) return;
    // A part held still while the keeper gets up is not turned.
    if (engine::HasConstraint(rb->constraints, engine::RigidbodyConstraints2D::FreezeRotation))
        return;
    const float rotation = rb->rotation();
    if (!std::isfinite(rotation)) return;
    const float d = DeltaAngle(rotation, targetRotation);
    const float t = std::clamp(force * engine::Time::deltaTime(), 0.0f, 1.0f);
    // The turn of t x d is made by the next physics step as a spin, not a jump, so the
    // joints carry the neighbouring parts along instead of being torn at every step.
    const float step = engine::Time::fixedDeltaTime();
    if (step > 0) rb->SetAngularVelocity(t * d / step);
}

}  // namespace goalkeeper

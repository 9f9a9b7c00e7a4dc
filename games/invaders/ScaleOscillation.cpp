/*
 * Update moves the x and y scale each frame by scaleSpeed times the frame time, turning round at
 * either limit. OnHit arrives through a subscription that lasts only while the component is
 * enabled.
 */
#include "games/invaders/ScaleOscillation.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "games/invaders/Blackhole.h"

namespace Invaders {
using namespace engine;

void ScaleOscillation::Awake() { m_Health = GetComponent<Blackhole>(); }

void ScaleOscillation::OnEnable() {
    if (m_Health) m_HitSub = m_Health->onHit().Subscribe(this, &ScaleOscillation::OnHit);
}

void ScaleOscillation::OnDisable() { m_HitSub.Disconnect(); }

void ScaleOscillation::OnHit() {
    // Shrinking must start here: the scale may now lie above the lowered maxScale, and growing
    // would snap it down in one frame.
    m_ScalingUp = false;
    minScale -= scaleDecreaseOnHit;
    maxScale -= scaleDecreaseOnHit;
}

void ScaleOscillation::Update() {
    if (m_Health && m_Health->paused()) return;
    const float step = scaleSpeed * Time::deltaTime();
    Vec3 s = transform().localScale();
    if (m_ScalingUp) {
        // A step that would pass the limit lands on it: at 1.28 with a step of 0.08 the scale
        // becomes 1.3, then shrinks.
        if (s.x + step > maxScale) {
            s.x = s.y = maxScale;
            m_ScalingUp = false;
        } else {
            s.x += step;
            s.y += step;
        }
    } else {
        if (s.x - step < minScale) {
            s.x = s.y = minScale;
            m_ScalingUp = true;
        } else {
            s.x -= step;
            s.y -= step;
        }
    }
    transform().SetLocalScale(s);
}

}  // namespace Invaders

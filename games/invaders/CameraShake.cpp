#include "games/invaders/CameraShake.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Invaders {
using namespace engine;

void CameraShake::Awake() { m_Rest = transform().position(); }

void CameraShake::Begin(float duration, float magnitude) {
    if (m_Remaining > 0 && magnitude * duration < m_Magnitude * m_Remaining) return;
    m_Duration = m_Remaining = std::max(duration, 0.0f);
    m_Magnitude = magnitude;
}

void CameraShake::LateUpdate() {
    if (m_Remaining <= 0) return;
    m_Remaining -= Time::deltaTime();
    if (m_Remaining <= 0) {
        transform().SetPosition(m_Rest);
        return;
    }
    const float fade = m_Duration > 0 ? m_Remaining / m_Duration : 0;
    const Vec2 d = Random::insideUnitCircle() * (m_Magnitude * fade);
    transform().SetPosition({m_Rest.x + d.x, m_Rest.y + d.y, m_Rest.z});
}

}  // namespace Invaders

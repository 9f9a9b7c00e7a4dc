/*
 * Turns two touches, a drag or the wheel into a signed angle change. Measure collects the change
 * in m_pending, and Publish(true) hands it out as m_rotation and starts again from the current
 * angle. A new source or a different set of touches drops what was pending.
 */
#include "engine/services/RotateGestureRecognizer.h"

#include <cmath>

namespace engine {
namespace {
// The signed difference b - a folded into (-pi, pi], so crossing the +-pi line is no jump.
float AngleBetween(float a, float b) {
    // For a = 3.0 and b = -3.0 the plain difference is -6.0, while the remainder is about 0.283,
    // the short way round. The remainder may be exactly -pi, which the next line moves to +pi.
    float d = std::remainder(b - a, 2.0f * Mathf::PI);
    return d <= -Mathf::PI ? d + 2.0f * Mathf::PI : d;
}
}  // namespace

RotateGestureRecognizer::RotateGestureRecognizer() {
    minimumNumberOfTouches = 2;
    maximumNumberOfTouches = 2;
}

GestureRecognizer::Reading RotateGestureRecognizer::Measure(const GestureInput& in, bool tracking) {
    Reading r;
    const int count = static_cast<int>(in.touches.size());
    const Source source = TwoTouchSource(in, true);
    if (source == Source::None) return r;
    r.active = true;

    std::vector<int> ids;
    for (const auto& t : in.touches) ids.push_back(t.id);
    // With fewer than two touches the angle stays 0; the drag and wheel cases below do not use it.
    float angle = 0;
    if (count >= 2) {
        const Vec2 d = in.touches[1].position - in.touches[0].position;
        angle = std::atan2(d.y, d.x);
    }
    if (!tracking || source != m_source || ids != m_ids) {
        m_source = source;
        m_ids = std::move(ids);
        m_startAngle = m_lastAngle = angle;
        m_pending = 0;
    }
    m_currentAngle = angle;
    switch (source) {
        case Source::Touches:
            // Assigned, not added: m_lastAngle moves only on a report or a restart, so the
            // difference already holds all unreported turning. The drag and wheel inputs are
            // increments and have to be summed.
            m_pending = AngleBetween(m_lastAngle, angle);
            r.pastThreshold = std::fabs(AngleBetween(m_startAngle, angle)) >= threshold;
            break;
        case Source::Drag:
            m_pending -= in.mouseDelta.x * kDragPerPixel;
            r.pastThreshold = true;
            break;
        case Source::Wheel:
            m_pending += in.scroll * kWheelStep;
            r.pastThreshold = true;
            break;
        case Source::None:
            break;
    }
    return r;
}

void RotateGestureRecognizer::Publish(bool report) {
    if (!report) {
        m_rotation = 0;
        return;
    }
    m_rotation = m_pending;
    m_pending = 0;
    m_lastAngle = m_currentAngle;
}

}  // namespace engine

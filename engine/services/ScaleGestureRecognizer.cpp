/*
 * Turns two touches, a drag or the wheel into a scale factor. Measure keeps the unreported factor
 * in m_pending, where 1 means no change, and Publish(true) hands it out and makes the current
 * distance the new reference. A new source or a different set of touches restarts from 1.
 */
#include "engine/services/ScaleGestureRecognizer.h"

#include <cmath>

namespace engine {

ScaleGestureRecognizer::ScaleGestureRecognizer() {
    minimumNumberOfTouches = 2;
    maximumNumberOfTouches = 2;
}

GestureRecognizer::Reading ScaleGestureRecognizer::Measure(const GestureInput& in, bool tracking) {
    Reading r;
    const int count = static_cast<int>(in.touches.size());
    const Source source = TwoTouchSource(in, false);
    if (source == Source::None) return r;
    r.active = true;

    std::vector<int> ids;
    for (const auto& t : in.touches) ids.push_back(t.id);
    const float distance =
        count >= 2 ? Vec2::Distance(in.touches[0].position, in.touches[1].position) : 0.0f;
    if (!tracking || source != m_source || ids != m_ids) {
        m_source = source;
        m_ids = std::move(ids);
        m_startDistance = m_lastDistance = distance;
        m_pending = 1;
    }
    switch (source) {
        case Source::Touches:
            // Fingers that (almost) touch give no usable ratio: wait for them to part.
            if (m_lastDistance < 1.0f) {
                // Moving the start distance too makes the threshold count from the distance at
                // which the fingers became usable.
                m_startDistance = m_lastDistance = distance;
                m_pending = 1;
            } else {
                // A move from 100 to 110 pixels gives 1.1. It replaces the old value because
                // m_lastDistance stays fixed until a report, so the ratio already covers all
                // unreported change.
                m_pending = static_cast<double>(distance) / m_lastDistance;
            }
            r.pastThreshold = std::fabs(distance - m_startDistance) >= threshold;
            break;
        case Source::Drag:
            // Factors combine by multiplication: 10 pixels in one update or 5 and 5 in two both
            // give 1.005^10, about 1.051. A negative delta gives the inverse factor.
            m_pending *= std::pow(static_cast<double>(kDragPerPixel), in.mouseDelta.y);
            r.pastThreshold = true;
            break;
        case Source::Wheel:
            m_pending *= std::pow(static_cast<double>(kWheelStep), in.scroll);
            r.pastThreshold = true;
            break;
        case Source::None:
            break;
    }
    m_currentDistance = distance;
    return r;
}

bool ScaleGestureRecognizer::HasChange() const {
    // The tolerance absorbs rounding, such as when a wheel step up and a step down multiply to
    // nearly but not exactly 1.
    return std::fabs(m_pending - 1.0) > 1e-7;
}

void ScaleGestureRecognizer::Publish(bool report) {
    if (!report) {
        m_multiplier = 1;
        return;
    }
    m_multiplier = static_cast<float>(m_pending);
    m_pending = 1;
    m_lastDistance = m_currentDistance;
}

}  // namespace engine

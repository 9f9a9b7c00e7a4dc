/*
 * Reduces the touches of each update to their centre and reports how far it has moved. Measure
 * sets m_current, and Publish(true) turns m_current - m_last into the delta and then moves m_last
 * up to it.
 */
#include "engine/services/PanGestureRecognizer.h"

namespace engine {

PanGestureRecognizer::PanGestureRecognizer() {
    minimumNumberOfTouches = 1;
    maximumNumberOfTouches = 1;
}

GestureRecognizer::Reading PanGestureRecognizer::Measure(const GestureInput& in, bool tracking) {
    Reading r;
    const int count = static_cast<int>(in.touches.size());
    if (in.ctrl || count == 0 || count < minimumNumberOfTouches || count > maximumNumberOfTouches)
        return r;
    r.active = true;
    std::vector<int> ids;
    Vec2 centre;
    for (const auto& t : in.touches) {
        ids.push_back(t.id);
        centre += t.position;
    }
    centre = centre / static_cast<float>(count);
    // The ids are compared in order, so the same fingers listed in another order also restart the
    // measurement.
    if (!tracking || ids != m_ids) {
        // A finger added or lifted moves the centre: start measuring from the new centre.
        m_ids = std::move(ids);
        m_start = m_last = centre;
    }
    m_current = centre;
    r.pastThreshold = Vec2::Distance(m_current, m_start) >= threshold;
    return r;
}

void PanGestureRecognizer::Publish(bool report) {
    // m_last stays put here, so the next reported delta also covers the movement made up to now.
    if (!report) {
        m_delta = {};
        return;
    }
    m_delta = m_current - m_last;
    m_last = m_current;
}

}  // namespace engine

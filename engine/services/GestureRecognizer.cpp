/*
 * Runs the state machine the recognisers share: each Process call takes one Measure reading from
 * the subclass and turns it into Began, Executing and Ended updates. Publish runs before SetState,
 * so a StateUpdated callback reads values that match the new state. Permission to run together is
 * kept as ids on both sides.
 */
#include "engine/services/GestureRecognizer.h"

#include <algorithm>

namespace engine {
namespace {
// Ids are not reused, so an entry left by a destroyed recogniser cannot match a newer one.
uint64_t g_nextId = 1;
}

GestureRecognizer::GestureRecognizer() : m_id(g_nextId++) {}

void GestureRecognizer::AllowSimultaneousExecution(GestureRecognizer& other) {
    if (&other == this) return;
    if (!MayRunWith(other)) m_simultaneous.push_back(other.m_id);
    if (!other.MayRunWith(*this)) other.m_simultaneous.push_back(m_id);
}

void GestureRecognizer::DisallowSimultaneousExecution(GestureRecognizer& other) {
    std::erase(m_simultaneous, other.m_id);
    std::erase(other.m_simultaneous, m_id);
}

bool GestureRecognizer::MayRunWith(const GestureRecognizer& other) const {
    return std::find(m_simultaneous.begin(), m_simultaneous.end(), other.m_id) !=
           m_simultaneous.end();
}

void GestureRecognizer::SetState(GestureState s) {
    m_state = s;
    if (StateUpdated) StateUpdated(*this);
}

void GestureRecognizer::Process(const GestureInput& input, const std::function<bool()>& mayBegin) {
    // Ended lasts until the next update; the return to Possible is silent, as m_state is set
    // without StateUpdated.
    if (m_state == GestureState::Ended || m_state == GestureState::Failed)
        m_state = GestureState::Possible;

    Reading r = enabled ? Measure(input, m_tracking) : Reading{};
    if (!r.active) {
        m_tracking = false;
        if (inProgress()) {
            Publish(false);
            SetState(GestureState::Ended);
        }
        return;
    }
    // A new measurement (the subclass has reset its baseline): an executing gesture carries on
    // from here without a jump.
    m_tracking = true;
    if (inProgress()) {
        if (HasChange()) {
            Publish(true);
            SetState(GestureState::Executing);
        }
        return;
    }
    // mayBegin is asked last, only once the movement qualifies. If it refuses, tracking stays on
    // and the test repeats next update.
    if (r.pastThreshold && HasChange() && mayBegin()) {
        // The first update carries all the movement since tracking began, so none is lost.
        Publish(false);
        SetState(GestureState::Began);
        Publish(true);
        SetState(GestureState::Executing);
    }
}

GestureRecognizer::Source GestureRecognizer::TwoTouchSource(const GestureInput& in,
                                                            bool wheelWithShift) const {
    const int count = static_cast<int>(in.touches.size());
    // With the default range of 1 to 1, two touches exceed the maximum and the result is None.
    if (count >= 2 && count >= minimumNumberOfTouches && count <= maximumNumberOfTouches)
        return Source::Touches;
    if (in.ctrl && in.mouseDown && count == 1) return Source::Drag;
    if (in.scroll != 0 && in.shift == wheelWithShift && count == 0) return Source::Wheel;
    return Source::None;
}

}  // namespace engine

/*
 * Fills in the tables an animation state machine is read from: states and parameters in vectors
 * searched by name, transitions in a deque in the order added. The builder calls append to or
 * overwrite these tables and return a reference for chaining, with transitions handing back the
 * stored entry so that its conditions can be added in place. Names in transitions and the default
 * state are stored as plain text without a lookup, so states may be declared in any order.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

using T = AnimatorController::Transition;
using Mode = AnimatorController::Condition::Mode;

T& T::If(const std::string& p) {
    conditions.push_back({p, Mode::If, 0});
    return *this;
}
T& T::IfNot(const std::string& p) {
    conditions.push_back({p, Mode::IfNot, 0});
    return *this;
}
T& T::Greater(const std::string& p, float v) {
    conditions.push_back({p, Mode::Greater, v});
    return *this;
}
T& T::Less(const std::string& p, float v) {
    conditions.push_back({p, Mode::Less, v});
    return *this;
}
T& T::Equals(const std::string& p, int v) {
    // The int is kept as a float, which is exact up to 16,777,216 in size; larger values may round
    // to a neighbour.
    conditions.push_back({p, Mode::Equals, static_cast<float>(v)});
    return *this;
}
T& T::NotEqual(const std::string& p, int v) {
    conditions.push_back({p, Mode::NotEqual, static_cast<float>(v)});
    return *this;
}
T& T::ExitTime(float normalized) {
    hasExitTime = true;
    // A negative time becomes 0, so ExitTime(-0.5) stores 0.
    exitTime = normalized < 0 ? 0 : normalized;
    return *this;
}
T& T::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    for (auto& s : m_states) {
        if (s.name == name) {
            // Overwriting in place keeps the state's position and address, and leaves the default
            // alone.
            s.clip = std::move(clip);
            s.speed = speed;
            return *this;
        }
    }
    // Growing the vector may move its elements, so a pointer from FindState must not be kept
    // across adding a new state.
    m_states.push_back({name, std::move(clip), speed});
    // A default named before any state was added is not empty, so it survives this.
    if (m_default.empty()) m_default = name;
    return *this;
}

void AnimatorController::SetDefaultState(const std::string& name) {
    m_default = name;
}

AnimatorController& AnimatorController::AddParameter(const std::string& name, ParamType type,
                                                     float defaultValue) {
    for (auto& p : m_parameters) {
        if (p.name == name) {
            p.type = type;
            p.defaultValue = defaultValue;
            return *this;
        }
    }
    m_parameters.push_back({name, type, defaultValue});
    return *this;
}

T& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    m_transitions.push_back({});
    m_transitions.back().from = from;
    m_transitions.back().to = to;
    return m_transitions.back();
}

T& AnimatorController::AddAnyStateTransition(const std::string& to) {
    // The empty source name is the mark for "from any state".
    return AddTransition("", to);
}

const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : m_states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(
    const std::string& name) const {
    for (auto& p : m_parameters)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine

#pragma once
// A state machine of animations, shared by the Animators that use it (hold it as
// std::shared_ptr<const AnimatorController>): states with clips and speeds, parameters
// (triggers, bools, ints, floats) and transitions with conditions and exit times.
//
//     auto c = std::make_shared<AnimatorController>();
//     c->AddParameter("catchFood", AnimatorController::ParamType::Trigger);
//     c->AddState("Idle", idleClip);            // the first state added is the default
//     c->AddState("Catch", catchClip);
//     c->AddTransition("Idle", "Catch").If("catchFood");
//     c->AddTransition("Catch", "Idle").ExitTime(1.0f);
//     c->AddAnyStateTransition("Dead").If("gameover");
//
// Transitions switch at once (no blending). A transition fires when all its conditions hold
// and, if it has an exit time, once the state's normalised time has reached it; with no
// conditions it needs an exit time. Triggers that a transition uses are consumed when it fires.
// Any-state transitions are checked first, then the current state's, in the order added.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController {
  public:
    enum class ParamType { Trigger, Bool, Int, Float };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        float defaultValue = 0;  // bools and triggers: nonzero is set
    };
    struct Condition {
        enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    struct Transition {
        std::string from;  // "" for any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;                // normalised time of the source state
        bool canTransitionToSelf = false;  // any-state transitions only

        // Condition builders; each returns the transition for chaining.
        /// A trigger or bool is set.
        Transition& If(const std::string& parameter);
        /// A bool is clear.
        Transition& IfNot(const std::string& parameter);
        Transition& Greater(const std::string& parameter, float value);
        Transition& Less(const std::string& parameter, float value);
        /// An int equals `value`.
        Transition& Equals(const std::string& parameter, int value);
        Transition& NotEqual(const std::string& parameter, int value);
        /// Waits until the source state's normalised time reaches `normalized` (1 = one pass).
        Transition& ExitTime(float normalized);
        /// Lets an any-state transition restart the state it leads to.
        Transition& ToSelf(bool allowed = true);
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
        float speed = 1;
    };

    /// Adds a state; the first one added is the default. A repeated name replaces the state.
    AnimatorController& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1);
    void SetDefaultState(const std::string& name);
    AnimatorController& AddParameter(const std::string& name, ParamType type,
                                     float defaultValue = 0);
    /// A transition from state `from` to state `to`; add conditions to the returned value
    /// right away (the reference stays valid while the controller lives).
    Transition& AddTransition(const std::string& from, const std::string& to);
    /// A transition from whatever state is current.
    Transition& AddAnyStateTransition(const std::string& to);

    const State* FindState(const std::string& name) const;
    const Parameter* FindParameter(const std::string& name) const;
    const std::string& defaultState() const { return m_default; }
    const std::vector<State>& states() const { return m_states; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    const std::deque<Transition>& transitions() const { return m_transitions; }

  private:
    std::vector<State> m_states;
    std::vector<Parameter> m_parameters;
    std::deque<Transition> m_transitions;  // a deque keeps references stable as it grows
    std::string m_default;
};

}  // namespace engine

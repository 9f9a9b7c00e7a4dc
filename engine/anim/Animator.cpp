/*
 * Plays a controller's states on the object it belongs to. Each LateUpdate() runs one Step(): bind
 * the controller, advance the state's time, send the events passed, apply the pose, then take at
 * most one transition. Bind() copies the parameter defaults into m_params, so setters change this
 * animator and not the controller. Event receivers may call back into the animator in the middle
 * of a step; m_entries, m_state and m_bound are how Step() notices.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

using Ctl = AnimatorController;

bool Animator::Bind() {
    // Returns early when the controller is unchanged and has a state, or when there is no
    // controller at all. A bound controller that yielded no state is tried again on each call.
    if (controller == m_bound && (m_state || !m_bound)) return m_state != nullptr;
    m_bound = controller;
    m_params.clear();
    m_state = nullptr;
    m_stateName.clear();
    if (!m_bound) return false;
    for (const auto& p : m_bound->parameters()) m_params[p.name] = p.defaultValue;
    const auto* s = m_bound->FindState(m_bound->defaultState());
    // If the default state's name is not found, the first state stands in for it.
    if (!s && !m_bound->states().empty()) s = &m_bound->states().front();
    if (!s) return false;
    Enter(s, 0);
    return true;
}

void Animator::Enter(const Ctl::State* s, float normalizedTime) {
    m_state = s;
    m_stateName = s->name;
    const float len = s->clip ? s->clip->length : 0;
    // Turns a fraction of the clip into seconds: 0.5 of a 2 s clip starts at 1 s. A state without
    // a clip starts at 0.
    m_time = std::max(0.0f, normalizedTime) * len;
    // Counted even when the same state is entered again, so Step() can also detect a restart.
    ++m_entries;
}

float Animator::normalizedTime() const {
    if (!m_state) return 0;
    const float len = m_state->clip ? m_state->clip->length : 0;
    // Without a clip or length the state counts as finished, so an exit time of up to 1 is met at
    // once.
    if (len <= 0) return 1;
    if (!m_state->clip->loop) return std::min(m_time / len, 1.0f);
    // Not wrapped for loops: 2.5 means halfway through the third pass, so an exit time of 2 waits
    // for two full passes.
    return m_time / len;
}

void Animator::ApplyPose() {
    if (!m_state || !m_state->clip) return;
    const AnimationClip& c = *m_state->clip;
    float t = m_time;
    // m_time keeps growing across passes of a loop and is wrapped only here: 2.5 s in a 1 s clip
    // samples 0.5. Without looping, Sample() clamps it to the end.
    if (c.loop && c.length > 0) t = std::fmod(t, c.length);
    c.Sample(gameObject(), t);
}

void Animator::Sample(const AnimationClip& clip, float time) {
    clip.Sample(gameObject(), time);
}

const float* Animator::Param(const std::string& name) const {
    if (controller != m_bound) {
        // Not bound yet (or rebinding next step): the controller's defaults are the values.
        const auto* p = controller ? controller->FindParameter(name) : nullptr;
        return p ? &p->defaultValue : nullptr;
    }
    auto it = m_params.find(name);
    return it == m_params.end() ? nullptr : &it->second;
}

float* Animator::Param(const std::string& name, const char* op) {
    // Must come before the lookup: a value written while a new controller was still unbound would
    // be lost when Bind() refilled m_params.
    Bind();
    auto it = m_params.find(name);
    if (it == m_params.end()) {
        Debug::Log(std::string("Animator: ") + op + " on " + this->name() +
                   ": no parameter named " + name);
        return nullptr;
    }
    return &it->second;
}

void Animator::SetTrigger(const std::string& n) {
    // A trigger is stored as 1 and stays set until a transition that tests it fires,
    // ResetTrigger() clears it or the parameters are rebuilt.
    if (float* p = Param(n, "SetTrigger")) *p = 1;
}
void Animator::ResetTrigger(const std::string& n) {
    if (float* p = Param(n, "ResetTrigger")) *p = 0;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (float* p = Param(n, "SetBool")) *p = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
    const float* p = Param(n);
    return p && *p != 0;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (float* p = Param(n, "SetInteger")) *p = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& n) const {
    const float* p = Param(n);
    return p ? static_cast<int>(*p) : 0;
}
void Animator::SetFloat(const std::string& n, float v) {
    if (float* p = Param(n, "SetFloat")) *p = v;
}
float Animator::GetFloat(const std::string& n) const {
    const float* p = Param(n);
    return p ? *p : 0.0f;
}

void Animator::Play(const std::string& n, float normalizedTime) {
    Bind();
    const auto* s = m_bound ? m_bound->FindState(n) : nullptr;
    if (!s) {
        Debug::Log("Animator: Play on " + name() + ": no state named " + n);
        return;
    }
    Enter(s, normalizedTime);
    // Shows the new pose immediately instead of waiting for the next step.
    ApplyPose();
}

bool Animator::Conditions(const Ctl::Transition& t) const {
    // All conditions must hold, and an empty list passes. An unknown parameter reads as 0, so
    // IfNot on it succeeds.
    for (const auto& c : t.conditions) {
        const float* p = Param(c.parameter);
        const float v = p ? *p : 0.0f;
        using M = Ctl::Condition::Mode;
        bool ok = false;
        switch (c.mode) {
            case M::If:
                ok = v != 0;
                break;
            case M::IfNot:
                ok = v == 0;
                break;
            case M::Greater:
                ok = v > c.threshold;
                break;
            case M::Less:
                ok = v < c.threshold;
                break;
            case M::Equals:
                // Both sides are cut to whole numbers, so 2.7 equals 2 here.
                ok = static_cast<int>(v) == static_cast<int>(c.threshold);
                break;
            case M::NotEqual:
                ok = static_cast<int>(v) != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Step(float seconds) {
    if (!Bind()) return;
    const unsigned entry = m_entries;
    // Each factor is clamped by itself; otherwise two negative speeds would multiply into forward
    // playback.
    const float d =
        std::max(0.0f, seconds * std::max(0.0f, speed) * std::max(0.0f, m_state->speed));
    const float before = m_time;
    m_time += d;

    // Events passed in (before, m_time], at most once per pass of the clip.
    if (const AnimationClip* c = m_state->clip.get(); c && c->length > 0 && d > 0) {
        std::vector<const AnimationClip::AnimationEvent*> due;
        const float len = c->length;
        if (c->loop) {
            // Splits the step into one range per pass. With length 1, going from 0.9 to 2.3 covers
            // passes 0 to 2 and asks for [0.9, 1), [0, 1) and [0, 0.3). The cap limits the work
            // when a long step spans many passes of a short clip; events after the 65th pass are
            // not sent.
            const int firstPass = static_cast<int>(std::floor(before / len));
            const int lastPass =
                std::min(static_cast<int>(std::floor(m_time / len)), firstPass + 64);
            for (int p = firstPass; p <= lastPass; ++p) {
                const float base = static_cast<float>(p) * len;
                const float a = std::max(before, base) - base;
                const float b = std::min(m_time, base + len) - base;
                if (b > a) c->EventsBetween(a, b, false, due);
            }
        } else if (before < len) {
            // The step that reaches the end also takes events exactly there: from 0.9 to 1.2 with
            // length 1 asks for [0.9, 1] inclusive. Later steps begin at or after the end and skip
            // this branch, so those events are sent once.
            c->EventsBetween(before, std::min(m_time, len), m_time >= len, due);
        }
        // Copy the names: an event may replace the controller and with it the clip.
        std::vector<std::string> ops;
        for (const auto* e : due) ops.push_back(e->operation);
        for (const auto& op : ops) {
            gameObject().SendMessage(op);
            // An event changed the state, the controller or disabled us: it has the last word.
            if (m_entries != entry || !m_state || controller != m_bound) return;
        }
    }
    ApplyPose();

    // One transition per step: any-state ones first, then the current state's.
    const float nt = normalizedTime();
    const Ctl::Transition* fire = nullptr;
    for (int pass = 0; pass < 2 && !fire; ++pass) {
        for (const auto& t : m_bound->transitions()) {
            const bool any = t.from.empty();
            // Pass 0 looks at any-state transitions only, pass 1 at those leaving the current
            // state. Within a pass the controller's list order decides.
            if (pass == 0 ? !any : (any || t.from != m_stateName)) continue;
            // Without this check an any-state transition would restart its own target on each step
            // while its conditions held.
            if (any && t.to == m_stateName && !t.canTransitionToSelf) continue;
            // A transition with neither conditions nor an exit time never fires.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            if (t.hasExitTime && nt < t.exitTime) continue;
            if (!Conditions(t)) continue;
            fire = &t;
            break;
        }
    }
    if (!fire) return;
    const auto* to = m_bound->FindState(fire->to);
    if (!to) {
        Debug::Log("Animator: " + name() + ": transition to missing state " + fire->to);
        return;
    }
    // Uses up only the triggers this transition tested; other triggers and parameters keep their
    // values. It follows the target check, so a missing state consumes nothing.
    for (const auto& c : fire->conditions) {
        const auto* p = m_bound->FindParameter(c.parameter);
        if (p && p->type == Ctl::ParamType::Trigger) m_params[c.parameter] = 0;
    }
    Enter(to, 0);
    // Drawn over the old state's pose from this same step, so whatever the new clip does not track
    // keeps the value just set.
    ApplyPose();
}

void Animator::OnDisable() {
    // Start afresh when enabled again.
    m_bound = nullptr;
    // Clearing the state also stops a Step() whose event disabled this animator.
    m_state = nullptr;
    m_stateName.clear();
    m_params.clear();
}

void Animator::LateUpdate() {
    // A step of 0 seconds still applies the pose and can take a transition, but sends no events.
    Step(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine

/*
 * Runs the enable callbacks, coroutines and delayed calls of a component. Starting a coroutine or
 * an invoke puts the component on the engine's schedule, and TickRoutines and TickInvokes then
 * carry the pending work forward. Both lists may change while they are being walked, because the
 * code they run can start or stop more work. Stopping therefore sets a flag on the entry, and the
 * ticks sweep out flagged entries at their end.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

// Pending invokes and running coroutines are not copied: they stay with the original, and the copy
// starts without them.
Component::Component(const Component& o)
    : Object(o), m_enabled(o.m_enabled), m_operations(o.m_operations), m_cloner(o.m_cloner) {}

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }
const std::string& Component::name() const { return m_gameObject->name; }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_gameObject || !m_awoken || m_destroyed) return;
    if (enabled && !m_enableDelivered && m_gameObject->activeInHierarchy()) {
        // Set before the callback, so an OnEnable that disables the component again still gets its
        // matching OnDisable. The flag keeps the two callbacks strictly paired.
        m_enableDelivered = true;
        OnEnable();
    } else if (!enabled && m_enableDelivered) {
        m_enableDelivered = false;
        OnDisable();
    }
}

void Component::RegisterWithScheduler() {
    // Registers once at most. Without an engine the flag stays unset, so a later call can still
    // register.
    if (m_scheduled || !m_engine) return;
    m_scheduled = true;
    m_engine->m_scheduled.push_back(Ref<Component>(this));
}

Coroutine Component::StartCoroutine(Routine routine) {
    Coroutine handle;
    if (!m_gameObject || !m_gameObject->activeInHierarchy()) {
        Debug::Log("routine not started: " + (m_gameObject ? m_gameObject->name : std::string("?")) +
                   " is inactive");
        return handle;
    }
    auto slot = std::make_shared<RoutineSlot>();
    slot->routine = std::move(routine);
    // Listed before Begin, so that a StopAllCoroutines made by the routine's own first stretch
    // reaches it too.
    m_routines.push_back(slot);
    RegisterWithScheduler();
    handle.m_slot = slot;
    slot->running = true;
    slot->routine.Begin();
    slot->running = false;
    if (slot->routine.done()) slot->stopRequested = true;
    // Covers a routine that finished without waiting and one stopped during Begin. The local slot
    // keeps its frame alive until this method returns; the handle holds no ownership and then
    // simply expires.
    if (slot->stopRequested) std::erase(m_routines, slot);
    return handle;
}

void Component::StopCoroutine(const Coroutine& c) {
    // An expired handle means the routine has already ended, so there is nothing to stop.
    auto p = c.m_slot.lock();
    if (!p) return;
    auto* slot = static_cast<RoutineSlot*>(p.get());
    slot->stopRequested = true;
    std::erase_if(m_routines, [slot](const auto& s) { return s.get() == slot; });
}

void Component::StopAllCoroutines() {
    // Slots being resumed right now are kept alive by TickRoutines' snapshot until they suspend.
    for (auto& s : m_routines) s->stopRequested = true;
    m_routines.clear();
}

size_t Component::runningCoroutines() const { return m_routines.size(); }

void Component::TickRoutines() {
    if (m_routines.empty()) return;
    const auto snapshot = m_routines;  // holds every frame alive while any of them runs
    for (const auto& s : snapshot) {
        // An earlier routine in this pass may have stopped this one. Routines started during the
        // pass are not in the snapshot and wait for the next tick.
        if (s->stopRequested) continue;
        s->running = true;
        const bool finished = s->routine.Tick();
        s->running = false;
        if (finished) s->stopRequested = true;
    }
    std::erase_if(m_routines, [](const auto& s) { return s->stopRequested; });
}

bool Component::HasOperation(const std::string& name) const { return m_operations.count(name) != 0; }

bool Component::CallOperation(const std::string& name) {
    auto it = m_operations.find(name);
    if (it == m_operations.end()) {
        Debug::Log("no operation " + name + " on " + TypeName());
        return false;
    }
    auto fn = it->second;  // the call may expose further operations
    fn(*this);
    return true;
}

void Component::Invoke(const std::string& name, float delay) {
    if (!HasOperation(name)) {
        Debug::Log("cannot invoke " + name + " on " + TypeName() + ": no such operation");
        return;
    }
    // The empty function means the operation is looked up by name when the call falls due.
    Invoke(name, delay, nullptr);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    // A negative delay counts as none. The period of -1 marks a call that runs once.
    m_invokes.push_back({name, std::move(fn), Time::State().time + std::max(0.0f, delay), -1, false});
    RegisterWithScheduler();
}

void Component::InvokeRepeating(const std::string& name, float first, float period) {
    if (!HasOperation(name)) {
        Debug::Log("cannot invoke " + name + " on " + TypeName() + ": no such operation");
        return;
    }
    InvokeRepeating(name, first, period, nullptr);
}

void Component::InvokeRepeating(const std::string& name, float first, float period,
                                std::function<void()> fn) {
    // Zero would never move the due time forward, and a negative period would be taken for a
    // single call.
    if (period <= 0.0f) {
        Debug::Log("InvokeRepeating " + name + ": the period must be positive");
        return;
    }
    m_invokes.push_back({name, std::move(fn), Time::State().time + std::max(0.0f, first), period, false});
    RegisterWithScheduler();
}

void Component::CancelInvoke(const std::string& name) {
    // Only marked, not erased: this may run from inside TickInvokes, where erasing would shift the
    // indices it walks. TickInvokes drops the entry later.
    for (auto& i : m_invokes)
        if (i.name == name) i.cancelled = true;
}
void Component::CancelInvoke() {
    for (auto& i : m_invokes) i.cancelled = true;
}
bool Component::IsInvoking(const std::string& name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(),
                       [&](const Scheduled& s) { return !s.cancelled && s.name == name; });
}
bool Component::IsInvoking() const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [](const Scheduled& s) { return !s.cancelled; });
}

void Component::TickInvokes(double now) {
    // Calls scheduled during this pass wait for the next frame, even with no delay: a call
    // that reschedules itself must not run again in the same frame.
    const size_t pending = m_invokes.size();
    for (size_t i = 0; i < pending && i < m_invokes.size(); ++i) {
        // A call may add invokes (reallocating the vector): work on index and copies.
        for (int guard = 0; guard < 64; ++guard) {
            // This reference is valid only until the call below, which may reallocate the vector;
            // hence the copies of function and name.
            Scheduled& s = m_invokes[i];
            if (s.cancelled || s.due > now) break;
            auto fn = s.fn;
            std::string name = s.name;
            // A single call is marked before it runs, so IsInvoking no longer counts it and the
            // next turn of the loop breaks. A repeating call catches up on missed periods, at most
            // 64 per tick: due at 1.0 with period 0.5 and now 2.2, it runs for 1.0, 1.5 and 2.0
            // and is next due at 2.5.
            if (s.period < 0) s.cancelled = true;
            else s.due += s.period;
            if (fn) fn();
            else CallOperation(name);
            // The call may have destroyed this component, so no further calls are made on it.
            if (m_destroyed) return;
        }
    }
    std::erase_if(m_invokes, [](const Scheduled& s) { return s.cancelled; });
}

std::string Component::TypeName() const {
    // Gives the dynamic type, so a derived component reports its own name:
    // characters::SpeechBubble becomes SpeechBubble. If demangling fails, the raw name is used.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string n = (status == 0 && d) ? d : mangled;
    std::free(d);
    const auto colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

}  // namespace engine

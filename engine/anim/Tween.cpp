/*
 * Turns each tween request into a shared TweenState made of two callbacks, one that reads the
 * start value and one that writes the value for a given progress, and registers it with the
 * current TweenSystem. The factories all go through Make, and the handle they return shares that
 * state, so the chained setters change a tween that is already registered. Nothing moves here: the
 * system calls the callbacks later, or at once when a cancel asks for completion. A handle without
 * a state accepts every setter and ignores it.
 */
#include "engine/anim/Tween.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/anim/AnimTargets.h"
#include "engine/anim/TweenSystem.h"

namespace engine {

namespace {
// The end value is exact: k == 1 gives b itself, not a + (b - a).
Vec3 LerpV(Vec3 a, Vec3 b, float k) {
    // Progress may leave 0..1 on overshooting curves, so k is not clamped: from 0 to 10, k = 1.1
    // gives 11.
    return k == 1 ? b : a + (b - a) * k;
}
engine::Color LerpC(engine::Color a, engine::Color b, float k) {
    if (k == 1) return b;
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

// An object tween: `get` reads the start value when the tween begins, `set` writes values.
template <class Get, class Set>
Tween ObjectTween(GameObject* obj, Vec3 to, float seconds, Get get, Set set,
                  Tween (*make)(const Object*, float, std::function<void()>,
                                std::function<void(float)>)) {
    if (!obj) return {};
    Ref<GameObject> ref(obj);
    // The start value is on the heap because the two callbacks are separate objects: the first
    // fills it in, the second reads it on each step.
    auto from = std::make_shared<Vec3>();
    return make(
        obj, seconds,
        [ref, from, get] {
            if (ref) *from = get(ref->transform());
        },
        [ref, from, to, set](float k) {
            if (ref) set(ref->transform(), LerpV(*from, to, k));
        });
}
}  // namespace

Tween Tween::Make(const Object* owner, float seconds, std::function<void()> begin,
                  std::function<void(float)> apply) {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys) {
        Debug::Log("Tween: no TweenSystem in the engine; tween skipped");
        return {};
    }
    auto s = std::make_shared<TweenState>();
    if (owner) {
        // Recorded apart from the Ref, since an empty Ref alone could not tell a tween that never
        // had an owner from one whose owner has been destroyed.
        s->owned = true;
        s->owner = const_cast<Object*>(owner);
        // Cancel and IsTweening look tweens up by game object, so a component owner is mapped to
        // the object it sits on. Any other kind of owner leaves ownerObject empty and is reached
        // only by id or handle.
        if (auto* go = dynamic_cast<const GameObject*>(owner)) {
            s->ownerObject = const_cast<GameObject*>(go);
        } else if (auto* c = dynamic_cast<const Component*>(owner)) {
            s->ownerObject = &c->gameObject();
        }
    }
    // Zero, negative and NaN durations all become 0, which the system treats as finishing on the
    // first step after the delay.
    s->duration = seconds > 0 ? seconds : 0;
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    // The system assigns the id here, so it must come before the handle is returned.
    sys->Add(s);
    Tween t;
    t.m_state = std::move(s);
    return t;
}

Tween Tween::Move(GameObject* obj, Vec3 to, float seconds) {
    return ObjectTween(
        obj, to, seconds, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); }, &Tween::Make);
}

Tween Tween::MoveLocal(GameObject* obj, Vec3 to, float seconds) {
    return ObjectTween(
        obj, to, seconds, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, &Tween::Make);
}

Tween Tween::Scale(GameObject* obj, Vec3 to, float seconds) {
    return ObjectTween(
        obj, to, seconds, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, &Tween::Make);
}

Tween Tween::Rotate(GameObject* obj, Vec3 toEuler, float seconds) {
    return ObjectTween(
        obj, toEuler, seconds, [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); }, &Tween::Make);
}

Tween Tween::Color(GameObject* obj, engine::Color to, float seconds) {
    if (!obj) return {};
    // The binding is looked up now, not when the tween begins, so the component coloured is the
    // one found at this call even if there is a delay.
    auto access = AnimTargets::FindColor(*obj);
    if (!access) {
        Debug::Log("Tween: " + obj->name + " has no colour to tween");
        return {};
    }
    Ref<GameObject> ref(obj);
    auto from = std::make_shared<engine::Color>();
    auto get = access->get;
    auto set = access->set;
    // The bindings reach components of the object; the Ref check keeps them from running
    // after it is gone.
    return Make(
        obj, seconds,
        [ref, from, get] {
            if (ref) *from = get();
        },
        [ref, from, to, set](float k) {
            if (ref) set(LerpC(*from, to, k));
        });
}

Tween Tween::Color(const Object* owner, engine::Color from, engine::Color to, float seconds,
                   std::function<void(engine::Color)> setter) {
    if (!setter) return {};
    return Make(owner, seconds, nullptr,
                [from, to, setter = std::move(setter)](float k) { setter(LerpC(from, to, k)); });
}

Tween Tween::Value(const Object* owner, float from, float to, float seconds,
                   std::function<void(float)> setter) {
    if (!setter) return {};
    return Make(owner, seconds, nullptr, [from, to, setter = std::move(setter)](float k) {
        // The end is passed through exactly, since from + (to - from) can be off by a rounding
        // error.
        setter(k == 1 ? to : from + (to - from) * k);
    });
}

Tween Tween::Value(float from, float to, float seconds, std::function<void(float)> setter) {
    return Value(nullptr, from, to, seconds, std::move(setter));
}

int Tween::Cancel(const GameObject* obj, bool complete) {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys || !obj) return 0;
    int n = 0;
    // Completion callbacks may start or cancel tweens: walk a copy.
    auto list = sys->tweens();
    for (auto& s : list) {
        // The done check is repeated for each entry because a completion callback run earlier in
        // this loop may have finished a later one, which then isn't counted.
        if (s->done || s->ownerObject.get() != obj) continue;
        TweenSystem::Finish(*s, complete);
        ++n;
    }
    return n;
}

bool Tween::Cancel(Id id, bool complete) {
    TweenSystem* sys = TweenSystem::Current();
    // Ids start at 1, and 0 is what an empty handle reports, so 0 never matches a tween.
    if (!sys || id == 0) return false;
    auto list = sys->tweens();
    for (auto& s : list) {
        if (s->id == id && !s->done) {
            TweenSystem::Finish(*s, complete);
            return true;
        }
    }
    return false;
}

bool Tween::IsTweening(const GameObject* obj) {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys || !obj) return false;
    // No callbacks run in this walk, so the live list is used without a copy. Finished tweens can
    // still be in it until the system next sweeps, and those whose owner has died until it next
    // steps them, so both are filtered out.
    for (auto& s : sys->tweens())
        if (!s->done && s->ownerObject.get() == obj && (!s->owned || s->owner)) return true;
    return false;
}

Tween& Tween::SetEase(Ease ease) {
    if (m_state) m_state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (m_state) m_state->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (m_state) {
        // Any negative count is stored as -1, for endless, and 0 is raised to 1: SetLoops(-3)
        // repeats forever and SetLoops(0) plays once.
        m_state->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        m_state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (m_state) m_state->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (m_state) m_state->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsActive() const {
    // An unowned tween has no target that can die, so only the done flag ends it.
    return m_state && !m_state->done && (!m_state->owned || m_state->owner);
}

void Tween::Cancel(bool complete) {
    // This only marks the state as done; the system drops it from its list at its next sweep.
    if (m_state && !m_state->done) TweenSystem::Finish(*m_state, complete);
}

}  // namespace engine

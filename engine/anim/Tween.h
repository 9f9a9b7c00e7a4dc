#pragma once
// Tweens: a property of an object (or any value) moving from where it is to a target over
// time along an easing curve, with a delay, loops and a completion callback.
//
//     Tween::Move(obj, {0, 3, 0}, 0.5f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo)
//         .OnComplete([] { ... });
//     Tween::Value(this, 0.0f, 1.0f, 2.0f, [this](float v) { alpha = v; });
//     Tween::Cancel(obj);
//
// The engine's TweenSystem advances them (without one, a tween logs a line and does nothing).
// A tween holds its target by Ref: once the object (or the owner of a value tween) is
// destroyed the tween stops silently, without calling OnComplete. A value tween with no owner
// ends when the scene is left. Object tweens read their start value when they begin (after
// the delay). Rotation tweens interpolate Euler angles component by component (no wrap).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenState.h"

namespace engine {

class Tween {
  public:
    using Id = uint64_t;

    /// An empty handle (no tween).
    Tween() = default;

    /// World position of `obj` to `to` over `seconds`.
    static Tween Move(GameObject* obj, Vec3 to, float seconds);
    /// Local position.
    static Tween MoveLocal(GameObject* obj, Vec3 to, float seconds);
    /// Local scale.
    static Tween Scale(GameObject* obj, Vec3 to, float seconds);
    /// Local Euler angles in degrees.
    static Tween Rotate(GameObject* obj, Vec3 toEuler, float seconds);
    /// The colour of the object's sprite renderer, UI graphic or text (see AnimTargets); a
    /// log line and no tween when it has none.
    static Tween Color(GameObject* obj, engine::Color to, float seconds);
    /// Any colour through `setter`, alive while `owner` is (null: no owner).
    static Tween Color(const Object* owner, engine::Color from, engine::Color to, float seconds,
                       std::function<void(engine::Color)> setter);
    /// A float from `from` to `to` through `setter`, alive while `owner` is.
    static Tween Value(const Object* owner, float from, float to, float seconds,
                       std::function<void(float)> setter);
    /// A float with no owner: it ends when the scene is left.
    static Tween Value(float from, float to, float seconds, std::function<void(float)> setter);

    /// Cancels every tween on `obj` (its own and those owned by its components); with
    /// `complete`, each first jumps to its end and calls OnComplete. Returns how many.
    static int Cancel(const GameObject* obj, bool complete = false);
    /// Cancels one tween by id; false if it is not running.
    static bool Cancel(Id id, bool complete = false);
    /// Some tween on `obj` is running.
    static bool IsTweening(const GameObject* obj);

    // Settings; each returns the handle for chaining. Set them in the frame the tween is made.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting.
    Tween& SetDelay(float seconds);
    /// Plays `count` loops (-1: forever) of the given type.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Advances by unscaled time, so it runs while Time::timeScale is 0.
    Tween& SetUnscaledTime(bool unscaled = true);
    /// Called once, when the last loop ends (not when cancelled or when the target dies).
    Tween& OnComplete(std::function<void()> fn);

    /// 0 for an empty handle.
    Id id() const { return m_state ? m_state->id : 0; }
    /// Running (not finished, cancelled or stopped by its target's end).
    bool IsActive() const;
    /// Cancels this tween, optionally completing it first.
    void Cancel(bool complete = false);

  private:
    static Tween Make(const Object* owner, float seconds, std::function<void()> begin,
                      std::function<void(float)> apply);
    std::shared_ptr<TweenState> m_state;
};

}  // namespace engine

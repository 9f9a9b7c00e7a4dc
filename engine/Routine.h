#pragma once
// Timed routines as C++20 coroutines. A component starts one with StartCoroutine(Foo());
// inside, `co_await WaitForSeconds(2)`, `co_await NextFrame()`, `co_await WaitUntil(pred)`,
// `co_await WaitForSecondsRealtime(1)` or `co_await Bar()` (a nested routine) pause it.
// The owning component keeps the coroutine frame: the routine ends when it returns, when it
// is stopped, or when its object is destroyed or deactivated. Write routines as member
// functions (they may use `this`); a lambda coroutine must not capture locals by reference.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine;

namespace detail {
enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, Child };

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    double until = 0;        // ScaledTime / RealTime: resume when the clock reaches this
    long long frame = 0;     // NextFrame: resume on a later frame than this
    std::function<bool()> predicate;
    std::coroutine_handle<RoutinePromise> child;  // Child: owned here

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~RoutinePromise() {
        if (child) child.destroy();
    }
};
}  // namespace detail

/// A coroutine that the engine resumes once per frame, after Update, when its wait is over.
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_h); }
    bool done() const { return !m_h || m_h.done(); }
    /// Resumes the routine if its wait is over; true once it has finished.
    bool Tick();
    /// Runs the routine up to its first wait (StartCoroutine does this).
    void Begin();

    // Awaiting a routine runs it as a child; the parent resumes when the child finishes.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_h) m_h.destroy();
        m_h = {};
    }
    Handle m_h;
};

/// Waits the given number of seconds of scaled game time (never ends while time scale is 0).
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits real seconds, unaffected by time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until `predicate` returns true; checked once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine

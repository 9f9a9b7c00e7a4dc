/*
 * Runs coroutines by polling: an awaiter's await_suspend records the wait in the promise, and Tick
 * resumes the frame once Ready finds it over. Nested routines hang off the parent's promise, so
 * ticking the outermost one reaches the innermost through recursion.
 */
#include "engine/Routine.h"

#include "engine/Debug.h"
#include "engine/Time.h"

namespace engine {
namespace detail {
Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}
// The exception ends only this routine, which then counts as done; a waiting parent continues as
// if it had returned normally.
void RoutinePromise::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::Log(std::string("routine stopped by exception: ") + e.what());
    } catch (...) {
        Debug::Log("routine stopped by exception");
    }
}

namespace {
// Whether the wait of `p` is over; a child is advanced here and freed when it finishes.
bool Ready(RoutinePromise& p) {
    switch (p.wait) {
        case WaitKind::None: return true;
        // Strictly greater, so a tick in the same frame does not resume it.
        case WaitKind::NextFrame: return Time::frameCount() > p.frame;
        case WaitKind::ScaledTime: return Time::timeAsDouble() >= p.until;
        case WaitKind::RealTime: return Time::realtimeSinceStartup() >= p.until;
        case WaitKind::Until: return p.predicate();
        case WaitKind::Child: {
            auto c = p.child;
            if (!c.done() && Ready(c.promise())) {
                // Cleared before resuming, because the body may record its next wait during
                // resume().
                c.promise().wait = WaitKind::None;
                c.resume();
            }
            if (!c.done()) return false;
            c.destroy();
            // Without this the promise's destructor would destroy the child a second time.
            p.child = {};
            return true;
        }
    }
    return true;
}
}  // namespace
}  // namespace detail

void Routine::Begin() {
    if (m_h && !m_h.done()) m_h.resume();
}

bool Routine::Tick() {
    if (done()) return true;
    auto& p = m_h.promise();
    if (detail::Ready(p)) {
        p.wait = detail::WaitKind::None;
        // Releases whatever the finished predicate captured.
        p.predicate = nullptr;
        m_h.resume();
    }
    return m_h.done();
}

bool Routine::await_suspend(Handle parent) {
    m_h.resume();  // a child runs at once, up to its first wait
    // A child that finishes without waiting lets the parent continue at once; this Routine still
    // frees the frame.
    if (m_h.done()) return false;
    auto& pp = parent.promise();
    pp.wait = detail::WaitKind::Child;
    // Ownership moves to the parent's promise, so this Routine's destructor leaves the running
    // child alone.
    pp.child = std::exchange(m_h, {});
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = detail::WaitKind::ScaledTime;
    // The deadline is fixed here: at time 10, waiting 2 seconds resumes on the first tick at 12 or
    // later.
    h.promise().until = Time::timeAsDouble() + seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = detail::WaitKind::RealTime;
    h.promise().until = Time::realtimeSinceStartup() + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = detail::WaitKind::NextFrame;
    h.promise().frame = Time::frameCount();
}
void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().wait = detail::WaitKind::Until;
    h.promise().predicate = std::move(predicate);
}

}  // namespace engine

#pragma once
// Base of the pan, scale and rotate recognisers. A recogniser watches the whole screen; the
// GestureSystem feeds it once per frame (after the components' Update) and it reports every
// state update through `StateUpdated`. Its per-update values (in the subclasses) are the change
// since the previous update; they are zero in every state but Executing.
//
// States: Possible (idle) -> Began (recognised, values zero) -> Executing (one per update with
// a new change) ... -> Ended (the touches went away; values zero) -> Possible.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class GestureState { Possible, Began, Executing, Ended, Failed };

/// What a recogniser sees in one update: the touches on the screen and the desktop extras.
struct GestureInput {
    struct Point {
        int id = 0;
        Vec2 position;  // pixels from the bottom left
    };
    std::vector<Point> touches;  // touches still down, in the order they began
    float scroll = 0;            // mouse wheel steps this frame (positive away from the user)
    bool shift = false;          // a Shift key is held
    bool ctrl = false;           // a Control key is held
    Vec2 mouseDelta;             // movement of pointer 0 (the mouse) this frame, when it is down
    bool mouseDown = false;      // pointer 0 is down
};

class GestureSystem;

class GestureRecognizer {
  public:
    /// Called on every state update, with this recogniser.
    using Callback = std::function<void(GestureRecognizer&)>;

    GestureRecognizer();
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    /// Called whenever the state is updated (Began, each Executing, Ended).
    Callback StateUpdated;
    /// Fewest and most touches that make this gesture (outside the range it does not run).
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 1;
    /// A disabled recogniser ends what it was doing and recognises nothing.
    bool enabled = true;

    GestureState state() const { return m_state; }
    /// Began or Executing.
    bool inProgress() const {
        return m_state == GestureState::Began || m_state == GestureState::Executing;
    }
    /// Lets this recogniser and `other` run at the same time (both ways). Without it, a
    /// recogniser does not begin while another one is in progress.
    void AllowSimultaneousExecution(GestureRecognizer& other);
    void DisallowSimultaneousExecution(GestureRecognizer& other);
    bool MayRunWith(const GestureRecognizer& other) const;

    /// One update from the gesture system. `mayBegin` says whether every recogniser in
    /// progress allows this one to run with it.
    void Process(const GestureInput& input, const std::function<bool()>& mayBegin);

  protected:
    /// What drives a two-touch gesture in one update: two touches, or on the desktop a
    /// Ctrl-drag of the mouse or the wheel.
    enum class Source { None, Touches, Drag, Wheel };
    /// The source present in `in` for a gesture of minimum..maximumNumberOfTouches touches;
    /// the wheel counts only with Shift held when `wheelWithShift`, only without it otherwise.
    Source TwoTouchSource(const GestureInput& in, bool wheelWithShift) const;

    /// What a subclass measured in one update.
    struct Reading {
        bool active = false;         // the gesture's input is present (right touches, wheel...)
        bool pastThreshold = false;  // moved far enough since tracking began to be recognised
    };
    /// Measures the input; `tracking` is false on the first update of a new measurement.
    virtual Reading Measure(const GestureInput& input, bool tracking) = 0;
    /// Whether the change pending since the last report is non-zero.
    virtual bool HasChange() const = 0;
    /// Moves the pending change into the public values (report) or zeroes them (!report);
    /// after a report the next change is measured from here.
    virtual void Publish(bool report) = 0;

  private:
    void SetState(GestureState s);

    GestureState m_state = GestureState::Possible;
    bool m_tracking = false;
    uint64_t m_id;
    std::vector<uint64_t> m_simultaneous;
};

}  // namespace engine

#pragma once
// Implemented by UI components that react to presses routed by the EventSystem (Button,
// Dropdown, ScrollRect, or a game's own component on a UI object). A press goes to the
// nearest handler at or above the topmost raycast target under the pointer.
#include "engine/Math.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen pixels from the bottom left
    Vec2 delta;          // since the previous event
    Vec2 pressPosition;  // where the press began
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Released over the same handler without dragging.
    virtual void OnPointerClick(const PointerEvent&) {}
    /// Whether this handler takes drags (a scroll view); drags go to the nearest that does.
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine

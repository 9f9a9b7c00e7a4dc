#pragma once
// A scroll view: dragging inside it, or turning the mouse wheel over it, moves `content`
// (horizontally by default), kept so the content never leaves empty space at an edge when it
// is larger than the view (smaller content sits at the view's left and top). The view is this
// object's rect (children are usually clipped by a Mask here). Public fields.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
  public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    /// Canvas units the content moves per mouse-wheel step (0 turns the wheel off). A step
    /// towards the user shows more of the content below (vertical) or to the right.
    float scrollSensitivity = 100;

    /// Moves the content by `delta` canvas units (clamped to the edges).
    void ScrollBy(Vec2 delta);
    /// 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    /// 0 shows the content's bottom edge, 1 its top edge (content no taller than the view: 1).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    bool WantsDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    /// Applies `steps` wheel steps (positive away from the user), as if the mouse were over it.
    void OnScroll(float steps);
    /// Takes this frame's mouse wheel when the mouse is over this view and no scroll view
    /// nearer the topmost UI element under it (a nested one, an open list) takes it first.
    void Update() override;

  private:
    // Content edges relative to the view's edges (canvas units): left, right, bottom, top.
    bool Edges(float& l, float& r, float& b, float& t) const;
};

}  // namespace engine

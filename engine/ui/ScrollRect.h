#pragma once
// A scroll view: dragging inside it moves `content` (horizontally by default), kept so the
// content never leaves empty space at an edge when it is larger than the view. The view is
// this object's rect (children are usually clipped by a Mask here). Public fields.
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

    /// Moves the content by `delta` canvas units (clamped to the edges).
    void ScrollBy(Vec2 delta);
    /// 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);

    bool WantsDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;

  private:
    // Content edges relative to the view's edges (canvas units): left, right, bottom, top.
    bool Edges(float& l, float& r, float& b, float& t) const;
};

}  // namespace engine

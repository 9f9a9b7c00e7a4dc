#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle (Unity-style anchors).
// It sits next to the object's Transform and writes the Transform's local x, y each layout,
// so rotation and scale of the Transform still apply. Moving the Transform directly (a tween)
// is noticed at the next layout and kept by shifting anchoredPosition. Units: canvas units
// (reference pixels of the canvas). Public fields; the canvas lays out before drawing and
// before input.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace engine {

class RectTransform : public Component {
  public:
    /// Where the element's corners hang in the parent rect, 0..1 (equal: a fixed size).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The element's own reference point, 0..1 of its rect.
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchors' reference point.
    Vec2 anchoredPosition{};
    /// Size beyond the anchors' span (the size itself when the anchors meet).
    Vec2 sizeDelta{100, 100};

    /// The rect in the element's own space (origin at the pivot).
    Rect rect() const;
    /// Convenience: stretch to fill the parent (anchors 0..1, no size delta, centred).
    void StretchToParent();
    /// World corners (in canvas world space: target pixels), Unity order: bottom-left,
    /// top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    /// Whether a world point (target pixels) lies inside the rect, rotation and scale included.
    bool ContainsWorldPoint(Vec2 p) const;
    /// The RectTransform of the parent object, or null.
    RectTransform* parentRect() const;

    /// Places the Transform from the anchors (called by the canvas, parents before children).
    void ApplyLayout();

  private:
    Vec3 m_written{};
    bool m_hasWritten = false;
};

}  // namespace engine

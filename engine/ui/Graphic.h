#pragma once
// Base of visible UI elements (Image, RawImage, Text). Drawn by their canvas in hierarchy
// order (parents first, then children in sibling order). Fields are public: set color (alpha
// included) directly. `tint` is owned by controls (a pressed button darkens it); the drawn
// colour is color * tint.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace engine {

class Canvas;
class RectTransform;
class RenderContext;
class Texture;

class Graphic : public Component {
  public:
    Color color = Color::white();
    /// Whether presses over it are taken by the UI.
    bool raycastTarget = true;
    /// Set by controls (buttons); multiplies color.
    Color tint = Color::white();

    /// The RectTransform on this object (added if missing when first needed).
    RectTransform& rectTransform();
    /// The nearest canvas above (or on) this object, or null.
    Canvas* canvas() const;
    /// Whether the point (canvas world space: target pixels) is inside its rect.
    bool HitTest(Vec2 p);
    /// Draws itself; the canvas calls it.
    virtual void DrawGraphic(RenderContext& ctx) = 0;

  protected:
    /// Draws the part `local` of the rect (own space) showing `uv` of `tex` (u from the left,
    /// v from the bottom, 0..1), through the object's transform.
    void DrawPart(RenderContext& ctx, Texture* tex, Rect local, Rect uv, Color c);
    /// color * tint.
    Color drawColor() const { return color * tint; }
};

}  // namespace engine

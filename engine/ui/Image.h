#pragma once
// A UI picture: a sprite (simple, nine-sliced or filled) or, without one, a plain rectangle
// of color. Public fields: set sprite and color directly.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    /// Simple: keep the sprite's aspect inside the rect (centred on the pivot).
    bool preserveAspect = false;
    /// Filled: the shown fraction 0..1, how it grows, and from where (0: left / bottom / top
    /// for radial, 1: right / top).
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    /// Radial fill turns clockwise.
    bool fillClockwise = true;

    /// Sets sizeDelta to the sprite's size in canvas units (pixels at 100 per unit).
    void SetNativeSize();
    void DrawGraphic(RenderContext& ctx) override;

  private:
    void DrawSliced(RenderContext& ctx, Rect r, Color c);
    void DrawFilled(RenderContext& ctx, Rect r, Rect uv, Color c);
};

}  // namespace engine

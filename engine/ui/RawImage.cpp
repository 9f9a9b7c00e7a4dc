#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::DrawGraphic(RenderContext& ctx) {
    Color c = drawColor();
    if (c.a <= 0) return;
    // Without a texture it shows its colour, like an Image without a sprite.
    DrawPart(ctx, texture.get(), rectTransform().rect(), uvRect, c);
}

}  // namespace engine

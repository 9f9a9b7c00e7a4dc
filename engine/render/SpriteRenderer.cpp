#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {
// The sprite's corners in its object's local space: bottom-left, bottom-right, top-right,
// top-left, in world units about the pivot.
void LocalCorners(const Sprite& s, Vec2 out[4]) {
    Vec2 size = s.size();
    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    out[0] = {x0, y0};
    out[1] = {x0 + size.x, y0};
    out[2] = {x0 + size.x, y0 + size.y};
    out[3] = {x0, y0 + size.y};
}
}  // namespace

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {};
    Vec2 c[4];
    LocalCorners(*sprite, c);
    const Mat4& m = transform().localToWorldMatrix();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 p : c) {
        Vec3 w = m.MultiplyPoint(Vec3(p));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    Vec2 c[4];
    LocalCorners(*sprite, c);
    const Mat4& m = transform().localToWorldMatrix();
    Vec2 px[4];
    for (int i = 0; i < 4; ++i) px[i] = ctx.WorldToPixel(m.MultiplyPoint(Vec3(c[i])));
    // Texture coordinates: u from the left, v from the top; the sprite rect is from the bottom.
    const float tw = static_cast<float>(sprite->texture->width());
    const float th = static_cast<float>(sprite->texture->height());
    float u0 = sprite->rect.x / tw, u1 = (sprite->rect.x + sprite->rect.width) / tw;
    float vTop = 1.0f - (sprite->rect.y + sprite->rect.height) / th;
    float vBottom = 1.0f - sprite->rect.y / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    ctx.DrawQuad(sprite->texture.get(), px, uv, color);
}

}  // namespace engine

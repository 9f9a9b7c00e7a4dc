/*
 * Draws a sprite, or a plain coloured rectangle without one, inside the element's rect.
 * DrawGraphic picks the path: the sliced and filled helpers dereference the sprite and its texture
 * unchecked, so they depend on the test it makes first. Rects are in the element's own space with
 * the origin at its pivot, and each one is paired with a matching rect of texture coordinates.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// The sprite's rect as 0..1 texture coordinates (v from the bottom).
Rect SpriteUv(const Sprite& s) {
    // The texture must exist here. A sprite at x 64, 32 wide, in a 256-pixel texture gives x 0.25
    // and width 0.125.
    float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
    return {s.rect.x / tw, s.rect.y / th, s.rect.width / tw, s.rect.height / th};
}
}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    // A 200 x 100 sprite at 50 pixels per unit gives k = 2, so sizeDelta becomes 400 x 200. That
    // is the final size only while the anchors meet, since any anchor span is added to it.
    float k = 100.0f / sprite->pixelsPerUnit;
    rectTransform().sizeDelta = {sprite->rect.width * k, sprite->rect.height * k};
}

void Image::DrawGraphic(RenderContext& ctx) {
    Color c = drawColor();
    if (c.a <= 0) return;
    Rect r = rectTransform().rect();
    if (!sprite || !sprite->texture) {
        DrawPart(ctx, nullptr, r, {0, 0, 1, 1}, c);
        return;
    }
    Rect uv = SpriteUv(*sprite);
    // Branches off before the aspect step, so preserveAspect affects simple and filled images but
    // not sliced ones.
    if (type == Type::Sliced) {
        DrawSliced(ctx, r, c);
        return;
    }
    if (preserveAspect && sprite->rect.height > 0 && r.height > 0) {
        float sa = sprite->rect.width / sprite->rect.height, ra = r.width / r.height;
        Vec2 piv = rectTransform().pivot;
        // The side that would overflow is shrunk and the spare space split by the pivot. A 2:1
        // sprite in a 100 x 100 rect becomes 50 high, and a pivot y of 0.5 moves it up 25.
        if (sa > ra) {
            float h = r.width / sa;
            r = {r.x, r.y + (r.height - h) * piv.y, r.width, h};
        } else {
            float w = r.height * sa;
            r = {r.x + (r.width - w) * piv.x, r.y, w, r.height};
        }
    }
    if (type == Type::Filled) {
        DrawFilled(ctx, r, uv, c);
        return;
    }
    DrawPart(ctx, sprite->texture.get(), r, uv, c);
}

void Image::DrawSliced(RenderContext& ctx, Rect r, Color c) {
    const Sprite& s = *sprite;
    const float k = 100.0f / s.pixelsPerUnit;  // texture pixels to canvas units
    float bl = s.borderLeft * k, br = s.borderRight * k, bb = s.borderBottom * k,
          bt = s.borderTop * k;
    // Borders shrink together when the rect is smaller than they are.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 + 30 in a rect 40 wide give f = 2/3, so each becomes 20 and the middle
        // column has no width left.
        float f = r.width / (bl + br);
        bl *= f;
        br *= f;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float f = r.height / (bb + bt);
        bb *= f;
        bt *= f;
    }
    Rect uv = SpriteUv(s);
    float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
    float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    // Uses the unshrunk borders, so corners in a small rect show their whole artwork scaled down
    // instead of cropped.
    float us[4] = {uv.x, uv.x + s.borderLeft / tw, uv.x + uv.width - s.borderRight / tw,
                   uv.x + uv.width};
    float vs[4] = {uv.y, uv.y + s.borderBottom / th, uv.y + uv.height - s.borderTop / th,
                   uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            DrawPart(ctx, s.texture.get(), {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
        }
}

void Image::DrawFilled(RenderContext& ctx, Rect r, Rect uv, Color c) {
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect pr = r, pu = uv;
        // Position and texture rects are cut by the same fraction, so the picture is uncovered,
        // not squashed. With f = 0.25, a 200-wide rect draws 50, shifted by 150 when the origin is
        // 1.
        if (fillMethod == FillMethod::Horizontal) {
            pr.width *= f;
            pu.width *= f;
            if (fillOrigin == 1) {
                pr.x += r.width - pr.width;
                pu.x += uv.width - pu.width;
            }
        } else {
            pr.height *= f;
            pu.height *= f;
            if (fillOrigin == 1) {
                pr.y += r.height - pr.height;
                pu.y += uv.height - pu.height;
            }
        }
        DrawPart(ctx, sprite->texture.get(), pr, pu, c);
        return;
    }
    // Radial: a fan from the centre, starting at the top (origin 0) or bottom, reaching the
    // rect's edge at each angle.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * f)));
    const float start = fillOrigin == 1 ? -Mathf::PI / 2 : Mathf::PI / 2;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const Mat4& m = transform().localToWorldMatrix();
    auto edge = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        // Stretches the unit direction until its longer component is 1, which puts it on the
        // square's border: 45 degrees lands on the corner (1, 1).
        float t = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + 0.5f * dx * t, 0.5f + 0.5f * dy * t};  // 0..1 of the rect
    };
    std::vector<Vec2> pts, uvs;
    auto push = [&](Vec2 n) {
        Vec3 w = m.MultiplyPoint({r.x + n.x * r.width, r.y + n.y * r.height, 0});
        pts.push_back({w.x, w.y});
        // SpriteUv counts v from the bottom; the triangles get it counted from the top.
        uvs.push_back({uv.x + n.x * uv.width, 1 - (uv.y + n.y * uv.height)});
    };
    for (int i = 0; i < steps; ++i) {
        float a0 = start + dir * 2 * Mathf::PI * f * i / steps;
        float a1 = start + dir * 2 * Mathf::PI * f * (i + 1) / steps;
        push({0.5f, 0.5f});
        push(edge(a0));
        push(edge(a1));
    }
    ctx.DrawTriangles(sprite->texture.get(), pts, &uvs, c);
}

}  // namespace engine

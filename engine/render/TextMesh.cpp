/*
 * Rasterises a string into a cached texture and draws it as one quad through the object's
 * transform. The cache is keyed by everything that shapes the pixels; colour and anchor are left
 * out, since they are applied at each draw.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace engine {

void TextMesh::Draw(RenderContext& ctx) {
    if (text.empty() || color.a <= 0) return;
    // With characterSize 1, fontSize 10, 100 pixels per unit and a y scale of 0.5, em is 1 and px
    // is 50.
    const float em = characterSize * static_cast<float>(fontSize) / 10.0f;  // local units
    const float scale = std::fabs(transform().lossyScale().y);
    // Rasterise at the size it appears on screen so it stays crisp.
    const int px = std::max(1, static_cast<int>(std::lround(em * ctx.pixelsPerUnit() * scale)));
    std::string key = font + '\x1f' + std::to_string(px) + '\x1f' +
                      std::to_string(static_cast<int>(alignment)) + '\x1f' + text;
    if (key != m_cacheKey) {
        m_cacheKey = key;
        Bitmap bmp = Font::Render(text, font, px, 0, alignment);
        m_cache = bmp.empty() ? nullptr : Texture::FromBitmap(std::move(bmp), "text");
    }
    if (!m_cache) return;
    // The object's scale is left out here because the matrix below applies it.
    const float unitsPerPx = em / px;
    const float w = m_cache->width() * unitsPerPx, h = m_cache->height() * unitsPerPx;
    const float x0 = -AnchorX(anchor) * w, y0 = -AnchorY(anchor) * h;
    const Mat4& m = transform().localToWorldMatrix();
    Vec2 local[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = ctx.WorldToPixel(m.MultiplyPoint(Vec3(local[i])));
    static const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.DrawQuad(m_cache.get(), corners, uv, color);
}

}  // namespace engine

#include "characters/FramedPhotoView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace characters {
namespace {

engine::Rect Bounds(const engine::RectTransform& rt) {
    engine::Vec3 c[4];
    rt.GetWorldCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::Rect Intersect(engine::Rect a, engine::Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Bilinear sample of straight-alpha RGBA at texel coordinates (x, y), edges clamped.
void Sample(const engine::Bitmap& b, float x, float y, uint8_t* out) {
    x = std::clamp(x, 0.0f, static_cast<float>(b.width - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(b.height - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, b.width - 1), y1 = std::min(y0 + 1, b.height - 1);
    const float fx = x - x0, fy = y - y0;
    const uint8_t *a = b.At(x0, y0), *c = b.At(x1, y0), *d = b.At(x0, y1), *e = b.At(x1, y1);
    for (int k = 0; k < 4; ++k) {
        float top = a[k] + (c[k] - a[k]) * fx, bottom = d[k] + (e[k] - d[k]) * fx;
        out[k] = static_cast<uint8_t>(top + (bottom - top) * fy + 0.5f);
    }
}

}  // namespace

engine::Bitmap FramedPhotoView::Resample(const engine::RawImage& raw, engine::Rect area,
                                         engine::Rect& out) {
    out = {};
    if (!raw.texture || raw.texture->pixels().empty()) return {};
    auto* rt = raw.gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return {};
    engine::Rect vis = Intersect(Bounds(*rt), area);
    const int x0 = static_cast<int>(std::floor(vis.x)), y0 = static_cast<int>(std::floor(vis.y));
    const int x1 = static_cast<int>(std::ceil(vis.x + vis.width));
    const int y1 = static_cast<int>(std::ceil(vis.y + vis.height));
    if (x1 <= x0 || y1 <= y0) return {};
    const engine::Bitmap& src = raw.texture->pixels();
    const engine::Rect local = rt->rect();
    const engine::Rect uv = raw.uvRect;
    const engine::Mat4 inv = raw.transform().worldToLocalMatrix();
    engine::Bitmap dst(x1 - x0, y1 - y0);
    for (int row = 0; row < dst.height; ++row) {
        const float wy = static_cast<float>(y1 - row) - 0.5f;  // bitmap rows from the top
        for (int col = 0; col < dst.width; ++col) {
            engine::Vec3 l = inv.MultiplyPoint({static_cast<float>(x0 + col) + 0.5f, wy, 0});
            const float u = (l.x - local.x) / local.width, v = (l.y - local.y) / local.height;
            if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;  // stays transparent
            const float tu = uv.x + u * uv.width, tv = uv.y + v * uv.height;
            Sample(src, tu * src.width - 0.5f, (1 - tv) * src.height - 0.5f, dst.At(col, row));
        }
    }
    out = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(dst.width),
           static_cast<float>(dst.height)};
    return dst;
}

void FramedPhotoView::DrawGraphic(engine::RenderContext& ctx) {
    auto* raw = GetComponent<engine::RawImage>();
    if (!raw || !raw->texture) return;
    auto* parent = rectTransform().parentRect();
    engine::Rect area{0, 0, static_cast<float>(ctx.width()), static_cast<float>(ctx.height())};
    if (parent) area = Intersect(area, Bounds(*parent));
    const engine::Texture* tex = raw->texture.get();
    const unsigned long long version = transform().version();
    const unsigned long long parentVersion = parent ? parent->transform().version() : 0;
    // Resample only when the photo, its placement or the frame changed.
    if (!m_cache || version != m_version || parentVersion != m_parentVersion || tex != m_source ||
        tex->width() != m_sourceW || tex->height() != m_sourceH || !(raw->uvRect == m_uv) ||
        !(area == m_area) || !(rectTransform().rect() == m_rect)) {
        engine::Rect drawn;
        engine::Bitmap pixels = Resample(*raw, area, drawn);
        m_version = version;
        m_parentVersion = parentVersion;
        m_source = tex;
        m_sourceW = tex->width();
        m_sourceH = tex->height();
        m_uv = raw->uvRect;
        m_area = area;
        m_rect = rectTransform().rect();
        m_drawn = drawn;
        if (pixels.empty()) {
            m_cache.reset();
            return;
        }
        if (m_cache && m_cache->width() == pixels.width && m_cache->height() == pixels.height)
            m_cache->SetPixels(std::move(pixels));
        else
            m_cache = engine::Texture::FromBitmap(std::move(pixels), "framed photo");
    }
    if (!m_cache) return;
    const engine::Rect& r = m_drawn;
    engine::Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    engine::Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.DrawQuad(m_cache.get(), corners, uvs, drawColor());
}

}  // namespace characters

/*
 * Turns a photo placed by its transform into a small picture of just its visible part, then draws
 * that picture in tiles. DrawGraphic limits the area to the render target and the parent's bounds,
 * and compares the current state with the values stored at the last rebuild. On a difference it
 * calls Resample and cuts the result into tile textures; otherwise it redraws the stored ones.
 * World coordinates are used directly as target pixels throughout, with y counted upwards, while
 * bitmap rows count downwards, hence the flips.
 */
#include "characters/FramedPhotoView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/services/CameraTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace characters {
namespace {

// Takes the axis-aligned box around the four corners. For a rotated rectangle the box is larger
// than the shape itself, so Resample still tests each pixel against the photo.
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
    // Disjoint inputs give a size of zero, not a negative one: spans 0..10 and 20..30 yield x =
    // 20, width = 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Bilinear sample of straight-alpha RGBA at texel coordinates (x, y), edges clamped.
void Sample(const engine::Bitmap& b, float x, float y, uint8_t* out) {
    // Needs a bitmap of at least one texel, because clamp requires its upper bound not to be below
    // its lower one.
    x = std::clamp(x, 0.0f, static_cast<float>(b.width - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(b.height - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // On the last column or row the neighbour is the texel itself, which keeps the reads inside
    // the bitmap.
    const int x1 = std::min(x0 + 1, b.width - 1), y1 = std::min(y0 + 1, b.height - 1);
    const float fx = x - x0, fy = y - y0;
    const uint8_t *a = b.At(x0, y0), *c = b.At(x1, y0), *d = b.At(x0, y1), *e = b.At(x1, y1);
    for (int k = 0; k < 4; ++k) {
        float top = a[k] + (c[k] - a[k]) * fx, bottom = d[k] + (e[k] - d[k]) * fx;
        // Adding 0.5 before the cast rounds to nearest: 100 and 200 blended at 0.25 give 125.5,
        // stored as 125.
        out[k] = static_cast<uint8_t>(top + (bottom - top) * fy + 0.5f);
    }
}

// Bilinear alpha of `b` at texel coordinates (x, y); 0 outside.
float AlphaAt(const engine::Bitmap& b, float x, float y) {
    // Texel centres sit on whole coordinates, so the picture reaches half a texel beyond them: a
    // width of 4 covers -0.5 to 3.5.
    if (x < -0.5f || y < -0.5f || x > b.width - 0.5f || y > b.height - 0.5f) return 0;
    uint8_t px[4];
    Sample(b, x, y, px);
    return px[3] / 255.0f;
}

}  // namespace

engine::Bitmap FramedPhotoView::Resample(const engine::RawImage& raw, const engine::Image* shape,
                                         engine::Rect area, engine::Rect& out) {
    // Cleared first so that every early return leaves an empty rectangle to match the empty
    // bitmap.
    out = {};
    if (!raw.texture || raw.texture->pixels().empty()) return {};
    auto* rt = raw.gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return {};
    engine::Rect vis = Intersect(Bounds(*rt), area);
    // Rounds outwards so partly covered pixels are included: 10.3 to 20.2 becomes 10 to 21, eleven
    // columns.
    const int x0 = static_cast<int>(std::floor(vis.x)), y0 = static_cast<int>(std::floor(vis.y));
    const int x1 = static_cast<int>(std::ceil(vis.x + vis.width));
    const int y1 = static_cast<int>(std::ceil(vis.y + vis.height));
    if (x1 <= x0 || y1 <= y0) return {};
    const engine::Bitmap& src = raw.texture->pixels();
    const engine::Rect local = rt->rect();
    const engine::Rect uv = raw.uvRect;
    // Works backwards from each target pixel to the photo, so rotation and zoom leave no holes and
    // the cost follows the visible area, not the photo's size.
    const engine::Mat4 inv = raw.transform().worldToLocalMatrix();
    // The face shape, if any: its sprite's pixels over its own rect.
    const engine::Bitmap* shapePx = nullptr;
    engine::Rect shapeRect, shapeLocal;
    engine::Mat4 shapeInv;
    if (shape && shape->sprite && shape->sprite->texture &&
        !shape->sprite->texture->pixels().empty()) {
        shapePx = &shape->sprite->texture->pixels();
        shapeRect = shape->sprite->rect;
        shapeLocal = shape->gameObject().GetComponent<engine::RectTransform>()->rect();
        shapeInv = shape->transform().worldToLocalMatrix();
    }
    engine::Bitmap dst(x1 - x0, y1 - y0);
    for (int row = 0; row < dst.height; ++row) {
        // Samples at the pixel's centre: with y1 = 100, row 0 lies at 99.5.
        const float wy = static_cast<float>(y1 - row) - 0.5f;  // bitmap rows from the top
        for (int col = 0; col < dst.width; ++col) {
            engine::Vec3 l = inv.MultiplyPoint({static_cast<float>(x0 + col) + 0.5f, wy, 0});
            const float u = (l.x - local.x) / local.width, v = (l.y - local.y) / local.height;
            // Written as a negated test so that NaN, which a zero-sized rect can produce, is
            // rejected too.
            if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;  // stays transparent
            float shapeAlpha = 1;
            if (shapePx) {
                engine::Vec3 m =
                    shapeInv.MultiplyPoint({static_cast<float>(x0 + col) + 0.5f, wy, 0});
                const float su = (m.x - shapeLocal.x) / shapeLocal.width;
                const float sv = (m.y - shapeLocal.y) / shapeLocal.height;
                // Sprite rects count from the bottom; bitmap rows from the top.
                shapeAlpha =
                    AlphaAt(*shapePx, shapeRect.x + su * shapeRect.width - 0.5f,
                            shapePx->height - (shapeRect.y + sv * shapeRect.height) - 0.5f);
                if (shapeAlpha <= 0) continue;
            }
            const float tu = uv.x + u * uv.width, tv = uv.y + v * uv.height;
            uint8_t* p = dst.At(col, row);
            // Flips v to count from the top and shifts to texel centres: with a height of 4, tv =
            // 0.875 gives row 0. Coordinates beyond the photo's edge repeat its border texels.
            Sample(src, tu * src.width - 0.5f, (1 - tv) * src.height - 0.5f, p);
            // Only alpha is scaled, since the colours are not premultiplied: alpha 200 under a
            // shape alpha of 0.5 becomes 100.
            p[3] = static_cast<uint8_t>(p[3] * shapeAlpha + 0.5f);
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
    const auto* live = dynamic_cast<const engine::CameraTexture*>(tex);
    // A live camera can change its pixels while the texture pointer and size stay the same, so its
    // frame count takes part in the comparison; other textures use 0.
    const int frame = live ? live->frameCount() : 0;
    const unsigned long long version = transform().version();
    const unsigned long long parentVersion = parent ? parent->transform().version() : 0;
    // Resample only when the photo, its placement or the frame changed.
    if (!m_valid || version != m_version || parentVersion != m_parentVersion || tex != m_source ||
        tex->width() != m_sourceW || tex->height() != m_sourceH || frame != m_sourceFrame ||
        !(raw->uvRect == m_uv) || !(area == m_area) || !(rectTransform().rect() == m_rect)) {
        engine::Rect drawn;
        engine::Bitmap pixels = Resample(*raw, maskShape.get(), area, drawn);
        // Set even when the result is empty, so a photo outside the frame is not resampled again
        // on each draw.
        m_valid = true;
        m_version = version;
        m_parentVersion = parentVersion;
        m_source = tex;
        m_sourceW = tex->width();
        m_sourceH = tex->height();
        m_sourceFrame = frame;
        m_uv = raw->uvRect;
        m_area = area;
        m_rect = rectTransform().rect();
        m_drawn = drawn;
        m_tiles.clear();
        for (int ty = 0; ty < pixels.height; ty += kTile)
            for (int tx = 0; tx < pixels.width; tx += kTile) {
                // The last tile in a row or column takes what remains: a width of 600 splits into
                // 256, 256 and 88.
                const int tw = std::min(kTile, pixels.width - tx);
                const int th = std::min(kTile, pixels.height - ty);
                // Bitmap rows run from the top; the world's y from the bottom.
                engine::Rect world{drawn.x + tx, drawn.y + drawn.height - ty - th,
                                   static_cast<float>(tw), static_cast<float>(th)};
                m_tiles.push_back({world, engine::Texture::FromBitmap(
                                              pixels.Cropped(tx, ty, tw, th), "framed photo")});
            }
    }
    // The tint is applied while drawing and is not baked into the tiles, so changing it needs no
    // rebuild.
    const engine::Color c = drawColor();
    for (const Tile& t : m_tiles) {
        const engine::Rect& r = t.world;
        engine::Vec2 corners[4] = {{r.x, r.y},
                                   {r.x + r.width, r.y},
                                   {r.x + r.width, r.y + r.height},
                                   {r.x, r.y + r.height}};
        // The lower corners take v = 1 because each tile's first bitmap row is its top edge.
        engine::Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        ctx.DrawQuad(t.texture.get(), corners, uvs, c);
    }
}

}  // namespace characters

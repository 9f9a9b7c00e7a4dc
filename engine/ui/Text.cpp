/*
 * Rasterises the string at its on-screen pixel size, keeps the result as a texture, and draws it
 * aligned in the rect. Layout is in canvas units and rasterising in target pixels, with k
 * converting between them. A new bitmap is made only when the cache key changes.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::DrawGraphic(RenderContext& ctx) {
    Color c = drawColor();
    if (text.empty() || c.a <= 0) return;
    Rect r = rectTransform().rect();
    const Mat4& m = transform().localToWorldMatrix();
    // Target pixels per canvas unit along the element's y axis (canvas scale and own scale).
    const float k = std::max(1e-4f, Vec3(m.MultiplyVector({0, 1, 0})).magnitude());
    const int wrapPx = wrap ? std::max(1, static_cast<int>(r.width * k)) : 0;
    const float ax = AnchorX(alignment);
    const TextAlignment lineAlign = ax < 0.25f   ? TextAlignment::Left
                                    : ax > 0.75f ? TextAlignment::Right
                                                 : TextAlignment::Center;
    // Colour and vertical alignment are left out because they act only at draw time. The rect's
    // height matters only to best fit, so it joins the key only then.
    std::string key = font + '\x1f' + std::to_string(fontSize) + '\x1f' + std::to_string(wrapPx) +
                      '\x1f' + std::to_string(k) + '\x1f' + std::to_string(int(lineAlign)) +
                      (resizeTextForBestFit ? "\x1f"
                                              "fit" +
                                                  std::to_string(r.height)
                                            : "") +
                      '\x1f' + text;
    if (key != m_cacheKey) {
        m_cacheKey = key;
        int size = fontSize;
        Bitmap bmp;
        if (resizeTextForBestFit) {
            // Largest size whose wrapped text fits the rect's height (and width unwrapped).
            int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
            size = lo;
            // Binary search that keeps the best bitmap so far: for 10 to 80 it tries 45 first,
            // then 63 if that fits or 27 if not.
            while (lo <= hi) {
                int mid = (lo + hi) / 2;
                Bitmap b = Font::Render(text, font, std::max(1, int(std::lround(mid * k))), wrapPx,
                                        lineAlign);
                if (b.height <= r.height * k + 0.5f && b.width <= r.width * k + 0.5f) {
                    size = mid;
                    bmp = std::move(b);
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
        // Reached without best fit, or when no tried size fitted; the latter falls back to the
        // minimum size, which may overflow the rect.
        if (bmp.empty())
            bmp = Font::Render(text, font, std::max(1, int(std::lround(size * k))), wrapPx,
                               lineAlign);
        m_cache = bmp.empty() ? nullptr : Texture::FromBitmap(std::move(bmp), "text");
    }
    if (!m_cache) return;
    const float w = m_cache->width() / k, h = m_cache->height() / k;
    m_renderedSize = {w, h};
    // Text 60 wide in a rect of 100 starts 20 in when ax is 0.5.
    Rect place{r.x + (r.width - w) * ax, r.y + (r.height - h) * AnchorY(alignment), w, h};
    DrawPart(ctx, m_cache.get(), place, {0, 0, 1, 1}, c);
}

}  // namespace engine

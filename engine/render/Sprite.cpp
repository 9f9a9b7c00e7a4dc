/*
 * Builds sprites from textures and image files. Load looks in a cache shared by the process, then
 * rasterises an SVG or loads a texture; both ways end in Create, which clips the rectangle and
 * fills in the sprite. FromFile bypasses that cache, so each successful call makes a new sprite.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/Application.h"
#include "engine/Debug.h"

namespace engine {
namespace {
using Key = std::tuple<std::string, float, int, float>;
std::map<Key, SpritePtr>& Cache() {
    static std::map<Key, SpritePtr> c;
    return c;
}
bool IsSvg(const std::string& p) {
    return p.size() > 4 &&
           (p.compare(p.size() - 4, 4, ".svg") == 0 || p.compare(p.size() - 4, 4, ".SVG") == 0);
}
}  // namespace

SpritePtr Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float ppu) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // Both edges are clamped, not the size: x = -10 with width 50 on a texture 100 wide gives x =
    // 0, width 40. A rectangle wholly outside ends up with no area.
    float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, tw);
    float y1 = std::clamp(rect.y + rect.height, 0.0f, th);
    s->rect = {x0, y0, x1 - x0, y1 - y0};
    s->texture = std::move(texture);
    s->pivot = pivot;
    s->pixelsPerUnit = ppu > 0 ? ppu : 100;
    s->name = s->texture->name();
    return s;
}

SpritePtr Sprite::Create(std::shared_ptr<Texture> texture, float ppu) {
    if (!texture) return nullptr;
    Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), r, {0.5f, 0.5f}, ppu);
}

SpritePtr Sprite::Load(const std::string& path, float ppu, int maxSide, float svgScale) {
    // The key holds the path as passed, before Asset() resolves it, so two spellings of one file
    // are cached apart. Callers with equal keys share one Sprite object.
    Key key{path, ppu, maxSide, svgScale};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::string full = (!path.empty() && path[0] == '/') ? path : Application::Asset(path);
    SpritePtr s;
    if (IsSvg(full)) {
        auto size = Bitmap::SvgSize(full);
        float scale = svgScale > 0 ? svgScale : 1;
        std::optional<Bitmap> bmp;
        if (size) {
            int w = std::max(1, static_cast<int>(size->first * scale + 0.5));
            int h = std::max(1, static_cast<int>(size->second * scale + 0.5));
            // Shrinks both sides by one factor, rounding down but never below 1: 800 x 2 with
            // maxSide 200 gives k = 0.25 and a 200 x 1 raster.
            if (maxSide > 0 && std::max(w, h) > maxSide) {
                float k = static_cast<float>(maxSide) / std::max(w, h);
                w = std::max(1, static_cast<int>(w * k));
                h = std::max(1, static_cast<int>(h * k));
                scale *= k;
            }
            bmp = Bitmap::LoadSvg(full, w, h);
        }
        // Texels per unit from the whole pixels of the raster, so that the sprite keeps the
        // picture's own width in the world: tiles laid a width apart meet, with no gap of the
        // part of a pixel the raster's width was rounded by.
        if (bmp) {
            // A picture 10.4 wide at ppu 100, rastered 10 wide, gets about 96.15 texels per unit,
            // and 10 / 96.15 is again 0.104 units.
            const float ppuX = size ? static_cast<float>(bmp->width * ppu / size->first) : 0;
            s = Create(Texture::FromBitmap(std::move(*bmp), full), ppuX > 0 ? ppuX : ppu * scale);
        }
    } else {
        s = Create(Texture::Load(full, maxSide), ppu);
    }
    // Create passes a null texture on as a null sprite, so this one check serves both branches.
    // Failures aren't cached: the next call tries again.
    if (!s) {
        Debug::Log("Couldn't load texture from " + full);
        return nullptr;
    }
    s->name = path;
    Cache()[key] = s;
    return s;
}

SpritePtr Sprite::FromFile(const std::string& path, float ppu, int maxSide) {
    auto bmp = Bitmap::Load(path, maxSide);
    if (!bmp) {
        Debug::Log("Couldn't load texture from " + path);
        return nullptr;
    }
    return Create(Texture::FromBitmap(std::move(*bmp), path), ppu);
}

void Sprite::ClearCache() {
    // Drops only the cache's references; sprites still held elsewhere live on, and a later Load
    // makes a separate object.
    Cache().clear();
}

}  // namespace engine

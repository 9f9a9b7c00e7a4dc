#pragma once
// A rectangle of a texture with a pivot and a scale (pixels per world unit): what sprite
// renderers and UI images show. Sprites are shared (SpritePtr); loads are cached.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
  public:
    std::shared_ptr<Texture> texture;
    /// The part of the texture shown, in texture pixels from the bottom left.
    Rect rect;
    /// The point the sprite is placed and turned about, 0..1 of rect (0.5, 0.5: centre).
    Vec2 pivot{0.5f, 0.5f};
    /// Texture pixels per world unit.
    float pixelsPerUnit = 100;
    /// Nine-slice borders in texture pixels: left, bottom, right, top (UI sliced images).
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    std::string name;

    /// A sprite showing `rect` of `texture`; null if the texture is null. The rect is clipped
    /// to the texture.
    static SpritePtr Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100);
    /// The whole texture.
    static SpritePtr Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);
    /// A sprite from a file: a path relative to the assets folder ("chef/tomato.svg") or an
    /// absolute one. SVGs are rasterised at `svgScale` times their own size and keep their world
    /// size (ppu scaled alike). PNG/JPEG longer side limited to maxSide when > 0. Cached by
    /// path, ppu and size; null with a log line on failure.
    static SpritePtr Load(const std::string& path, float pixelsPerUnit = 100, int maxSide = 0,
                          float svgScale = 2);
    /// A sprite from a picture file anywhere (e.g. a face photo), not cached.
    static SpritePtr FromFile(const std::string& path, float pixelsPerUnit = 100, int maxSide = 0);
    static void ClearCache();

    /// Size in world units.
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace engine

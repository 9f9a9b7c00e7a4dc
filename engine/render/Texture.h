#pragma once
// A picture for drawing: pixels in memory (a Bitmap) plus the GPU copy, made lazily for the
// renderer that draws it and remade when the pixels change or another renderer draws it.
// Share textures with std::shared_ptr; a texture outlives any renderer safely.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Bitmap.h"

struct SDL_Texture;

namespace engine {

class Renderer;

class Texture {
  public:
    /// Sampling when scaled: nearest pixel or bilinear.
    enum class Filter { Point, Bilinear };

    Texture() = default;
    explicit Texture(Bitmap pixels, std::string name = "");
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A texture holding `pixels`.
    static std::shared_ptr<Texture> FromBitmap(Bitmap pixels, std::string name = "");
    /// Loads PNG/JPEG/SVG (see Bitmap::Load); cached by path and maxSide; null on failure
    /// (the log line is "Couldn't load texture from " + path).
    static std::shared_ptr<Texture> Load(const std::string& path, int maxSide = 0);
    /// Forgets cached loads (textures in use stay alive).
    static void ClearCache();

    virtual int width() const { return m_pixels.width; }
    virtual int height() const { return m_pixels.height; }
    const std::string& name() const { return m_name; }
    /// The pixels in memory (empty for render textures).
    const Bitmap& pixels() const { return m_pixels; }
    /// Replaces the pixels; the GPU copy is refreshed at the next draw.
    void SetPixels(Bitmap pixels);
    /// The pixels reduced `level` times to half their size (rounding up, area-averaged), for
    /// drawing much smaller than the texture; made on first use and kept until the pixels
    /// change. Level 0 is pixels(); levels above kMaxLevel, or past a 1-pixel side, give the
    /// last one made.
    const Bitmap& Level(int level) const;
    static constexpr int kMaxLevel = 6;
    /// Level(level) with each colour channel multiplied by alpha (c * a / 255, rounded), as
    /// drawing blends it; made on first use and kept until the pixels change.
    const Bitmap& Premultiplied(int level) const;
    /// Texels (columns x0..x1, rows y0..y1 from the top, ends excluded) of Premultiplied(level)
    /// that are all opaque: the largest such rectangle, so that the renderer can tell which
    /// pixels a draw of it covers whatever lies under them. Empty (x0 == x1) when there is
    /// none; made on first use and kept until the pixels change.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    TexelRect OpaqueRect(int level) const;
    /// The largest rectangle of opaque texels inside `within` (clamped to the level), as a
    /// nine-sliced edge or a sheet's frame samples it. Kept for a few windows per level; past
    /// those, and for a window holding most of the level, it is OpaqueRect(level) cut to the
    /// window.
    TexelRect OpaqueRect(int level, TexelRect within) const;
    Filter filter = Filter::Bilinear;
    /// A number that changes whenever the pixels may have changed, unique among all textures
    /// ever made: (version, filter) names what a draw of this texture shows, so the renderer
    /// can tell an unchanged frame without looking at pixels. Setting equal pixels keeps it;
    /// render textures take a new one each time they are handed out as a target or source.
    uint64_t version() const { return m_version; }

    /// The GPU texture for `r`, made or refreshed as needed; null if it cannot be made.
    virtual SDL_Texture* Native(Renderer& r);

  protected:
    void ReleaseNative();
    /// Takes a new version (see version()).
    void Touch();
    SDL_Texture* m_native = nullptr;
    int m_nativeOwner = 0;  // renderer id the GPU copy belongs to
    bool m_dirty = true;

  private:
    static uint64_t NextVersion();
    uint64_t m_version = NextVersion();
    Bitmap m_pixels;
    std::string m_name;
    mutable std::vector<Bitmap> m_levels;  // reduced copies: [0] is level 1
    mutable std::vector<Bitmap> m_premul;  // premultiplied copies by level (empty: not made)
    mutable std::vector<std::pair<bool, TexelRect>> m_opaque;  // by level: (made, rectangle)
    struct WindowRect {
        int level;
        TexelRect within, rect;
    };
    mutable std::vector<WindowRect> m_opaqueWindows;  // OpaqueRect(level, within) made so far
};

}  // namespace engine

#pragma once
// Drawing primitives for one pass into one target (the screen or a render texture), used by
// drawable components. Coordinates are target pixels from the bottom left (y up), as Screen
// and Input use; the context flips them for SDL. Colours multiply the texture (tint, alpha).
//
// Into the headless screen, rectangles of one colour (FillRect, untextured unrotated quads)
// are filled by pixman, which blends several pixels at a time and copies opaque ones (its
// SIMD solid fills exist for a8r8g8b8 only, so the RGBA surface is handed to it as that with
// the colour's red and blue swapped: channels of a solid fill are independent), and so
// are spans of untinted textures drawn texel for pixel. Other textured quads use the
// rasteriser here, kept because it samples premultiplied texels with the engine's own
// rounding (the pictures stay those the games were drawn and tested with; pixman's bilinear
// filter rounds differently) and tints in the same pass. Upright quads (nearly all) are
// filtered in two halves: each texture row the quad needs is sampled once at the span's
// columns, then every pixel row mixes its two sampled rows, tints and blends, four pixels at a
// time in SSE2 (eight, and the sampling four, in AVX2 where the processor has it: chosen when
// first drawn, the binary still runs on any x86-64), skipping clear texels and copying opaque
// ones, with the same rounding as the per-pixel code (the pictures are bit for bit those of
// the per-pixel loop).
// Segment batches are swept straight into the pixels with antialiasing, four pixels at a time
// in SSE2 (the same results as pixel by pixel), and untextured turned parallelograms (sparks)
// are filled with the pixels whose centres they hold, blended as pixman's solid fills blend.
// Both are our own code: pixman draws such shapes as trapezoids or triangles through a
// coverage mask it makes for each call (slow for thousands of small ones) with its own edge
// sampling, and a shape drawn in pieces (stripes, bands) must give the pixels it gives drawn
// whole: here its pixels are found without regard to the clip, then cut to it, so batches
// and sparks are drawn in stripes and bands too, and in the rectangles a command is cut into
// where later ones cover it (see Renderer.h). Everything else (triangles, polylines,
// render-texture targets, a window and its accelerated renderer) goes through SDL.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Screen.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
class Renderer;
class Texture;

/// One drawing primitive as a screen pass asked for it, with the pass state it was drawn in.
/// The renderer keeps a frame's list of them: a frame whose list equals the previous one's
/// shows the same picture and is not drawn again. Textures are named by their version
/// (unique across all textures and their contents) and filter, so equal commands draw equal
/// pixels; the pointer is only used to draw, within the frame that recorded it.
struct DrawCommand {
    enum class Kind : uint8_t { Clear, Quad, FillRect, Triangles, Segments, Polyline };
    Kind kind = Kind::Quad;
    bool hasUvs = false;
    bool loop = false;
    bool clipped = false;
    int filter = 0;
    uint64_t texVersion = 0;  // 0: no texture
    Color color;
    float width = 0;
    Rect rect{};  // FillRect
    Rect clip{};  // when clipped
    Vec2 origin{};
    int targetH = 0;
    int w = 0, h = 0;
    std::vector<Vec2> points;   // corners, triangle points, segment pairs, polyline points
    std::vector<Vec2> uvs;      // with hasUvs
    std::vector<Color> colors;  // polyline
    Texture* tex = nullptr;     // not compared (see above)
    // What the command covers (RenderContext::Cover), found when its frame is drawn; not
    // compared (it follows from the rest), kept with the shown frame to tell what it hid.
    bool covers = false;
    bool coverFound = false;  // Cover was asked (not put off for new texture pixels)
    Rect cover{};
    bool operator==(const DrawCommand& o) const {
        return kind == o.kind && hasUvs == o.hasUvs && loop == o.loop && clipped == o.clipped &&
               filter == o.filter && texVersion == o.texVersion && Same(color, o.color) &&
               width == o.width && Same(rect, o.rect) && (!clipped || Same(clip, o.clip)) &&
               origin.x == o.origin.x && origin.y == o.origin.y && targetH == o.targetH &&
               w == o.w && h == o.h && Same(points, o.points) && Same(uvs, o.uvs) &&
               Same(colors, o.colors);
    }

  private:
    static bool Same(Color a, Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
    static bool Same(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    static bool Same(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
        return true;
    }
    static bool Same(const std::vector<Color>& a, const std::vector<Color>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
};

class RenderContext {
  public:
    RenderContext(Renderer& renderer, int width, int height, const Camera* camera);

    Renderer& renderer() const { return m_renderer; }
    SDL_Renderer* sdl() const { return m_sdl; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    /// The camera of this pass (null for screen overlays).
    const Camera* camera() const { return m_camera; }
    /// World point to target pixels through the pass camera (identity without one).
    Vec2 WorldToPixel(Vec3 world) const;
    /// Target pixels per world unit through the pass camera (1 without one).
    float pixelsPerUnit() const { return m_ppu; }

    /// A quad: corners in order bottom-left, bottom-right, top-right, top-left, with texture
    /// coordinates (0..1, v from the top of the texture); `tex` null fills with `color`.
    void DrawQuad(Texture* tex, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    /// Axis-aligned solid rectangle.
    void FillRect(Rect r, Color color);
    /// Triangles (3 points each) of one colour, with optional texture coordinates per point.
    void DrawTriangles(Texture* tex, const std::vector<Vec2>& points, const std::vector<Vec2>* uvs,
                       Color color);
    /// Disjoint segments (points taken in pairs) of one colour and width in pixels (at least
    /// one). Into the headless screen they are swept straight into the pixels, antialiased
    /// (a few thousand a frame cost about a millisecond); elsewhere SDL draws them.
    void DrawSegments(const std::vector<Vec2>& pairs, Color color, float widthPx);
    /// A connected line with per-point colours and a width in pixels.
    void DrawPolyline(const std::vector<Vec2>& points, const std::vector<Color>& colors,
                      float widthPx, bool loop);

    /// Draws into a smaller target that shows the area starting at `origin` (pixels from the
    /// bottom left) of this pass; `targetHeight` is that target's height. Coordinates given to
    /// the primitives stay those of the full pass.
    void SetOrigin(Vec2 origin, int targetHeight);

    /// Restricts drawing to `r` intersected with the current clip; PopClip undoes it.
    void PushClip(Rect r);
    void PopClip();
    /// The current clip (the whole target when none).
    Rect clip() const;

    /// Fills the target with `color` (no blending): all of it, or the current clip.
    void Clear(Color color);

    /// Whether primitives are recorded into the renderer's frame list instead of drawn (the
    /// screen pass of a frame; render-texture passes always draw at once).
    bool recording() const { return m_list != nullptr; }
    /// Draws a recorded command into the target now (the renderer replays a changed frame);
    /// with `within`, only inside that rectangle (pass pixels from the bottom left).
    void Replay(const DrawCommand& cmd, const Rect* within = nullptr);
    /// A rectangle (pass pixels from the bottom left) holding every pixel `cmd` can touch,
    /// inside its clip; the whole pass when that cannot be told (a clear, broken positions).
    static Rect Bounds(const DrawCommand& cmd);
    /// Whether Replay with a `within` rectangle draws `cmd` into the headless surface without
    /// calling SDL (clears, solid rectangles, segment batches, textured quads whose pixels are
    /// in memory), so
    /// that parts of a frame can be drawn on several threads at once.
    static bool DrawsWithoutSdl(const DrawCommand& cmd);
    /// Textured spans are sampled and blended 256 bits at a time where the processor has AVX2
    /// (the default), else 128: the same pixels either way. Off, the 128-bit loops are used
    /// everywhere (to compare the two).
    static void UseWideVectors(bool on);
    /// A rectangle of whole pass pixels (from the bottom left) that replaying `cmd` into the
    /// headless surface sets to values that do not depend on what the pixels held: a clear,
    /// a solid rectangle of an opaque colour, an upright untranslucent texture where every
    /// texel it samples is opaque (the largest opaque rectangle of the part it samples, as a
    /// nine-sliced edge: Texture::OpaqueRect), inside its clip. What was drawn under
    /// it there cannot show, so the renderer does not draw it (see Renderer.h). False when
    /// there is none (or it cannot be told); the rectangle may be smaller than what is
    /// covered, never larger. Textured quads of fewer than kMinCoverArea pixels are not looked
    /// at (finding a texture's opaque texels costs more than they hide).
    static bool Cover(const DrawCommand& cmd, Rect& out);
    static constexpr float kMinCoverArea = 2048;
    /// Makes the texture copies (reduced, premultiplied) that replaying `cmd` here reads, so
    /// that drawing it from other threads only reads them. Draws nothing.
    void Prepare(const DrawCommand& cmd);
    /// From now on this context draws only into the headless surface and never calls SDL, so
    /// that it may replay, on another thread, commands for which DrawsWithoutSdl holds (others
    /// are skipped). The caller has flushed SDL's queue and prepared the commands.
    void DetachFromSdl() { m_detached = true; }

  private:
    void ApplyClip();
    // A command carrying this context's pass state, appended to the frame list.
    DrawCommand& Record(DrawCommand::Kind kind, Texture* tex, Color color);
    // Draws a textured parallelogram straight into the headless surface; false if it cannot
    // (another target, no pixels in memory). SDL's software renderer scales with blending
    // through temporary surfaces, several times slower than this.
    bool DirectQuad(Texture& tex, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    // Fills a turned parallelogram (corners as DrawQuad's) with `color` straight into the
    // headless surface: the pixels whose centres are inside, blended as DirectFill blends
    // (sparks, streaks: SDL's geometry path costs several times more). False if it cannot.
    bool DirectSolidQuad(const Vec2 corners[4], Color color);
    // Draws antialiased segments straight into the headless surface; false if it cannot.
    bool DirectSegments(const std::vector<Vec2>& pairs, Color color, float widthPx);
    // Through SDL, an upright quad showing whole texels as a scaled copy (SDL's renderers
    // filter copies as asked and clip them to the target; its software renderer maps large
    // textures onto triangles reaching off the target wrongly). False if it is not one.
    bool CopyUpright(const Texture& tex, SDL_Texture* t, const Vec2 corners[4], const Vec2 uvs[4],
                     SDL_Color c);
    // Fills the pixels whose centres lie in [left, right) x [top, bottom) of the headless
    // surface (y down) with `color` over them, inside the clip, through pixman's solid fills
    // (SIMD, opaque colours copied). False if it cannot (another target).
    bool DirectFill(float left, float top, float right, float bottom, Color color,
                    bool replace = false);
    // The current clip in surface pixels (y down), within the surface.
    void ClipPixels(int& x0, int& y0, int& x1, int& y1) const;
    // What the per-column table was made for.
    struct ColumnKey {
        const uint8_t* pixels = nullptr;
        int width = 0;
        int64_t u = 0, du = 0;
        int count = 0;
        bool bilinear = false;
        bool operator==(const ColumnKey&) const = default;
    };
    float FlipY(float y) const { return static_cast<float>(m_targetH) - (y - m_origin.y); }
    float X(float x) const { return x - m_origin.x; }

    Renderer& m_renderer;
    SDL_Renderer* m_sdl;
    int m_w, m_h;
    int m_targetH;
    const Camera* m_camera;
    Vec2 m_camCenter{};
    Vec2 m_origin{};
    float m_ppu = 1;
    float m_ppuX = 1;
    std::vector<Rect> m_clips;
    std::vector<DrawCommand>* m_list = nullptr;  // recording into this
    SDL_Surface* m_direct = nullptr;             // the headless screen when it is the target
    // Per-column sampling of the last unrotated span (left and right texel byte offsets and
    // the right texel's weight in 1/256, three ints a column), reused while rows repeat it.
    std::vector<int> m_cols;
    std::vector<uint64_t> m_colWeights;  // each column's weight in four 16-bit lanes
    ColumnKey m_colKey;
    // Texture rows sampled at those columns (the horizontal half of the filter), the two
    // most recent of the quad being drawn; index -1 when empty.
    struct SampledRow {
        int index = -1;
        std::vector<uint32_t> texels;
    };
    SampledRow m_rows[2];
    std::vector<uint32_t> m_samples;  // a rotated span's samples
    bool m_detached = false;          // see DetachFromSdl
    bool m_prepareOnly = false;       // DirectQuad stops once the texture copy is made
};

}  // namespace engine

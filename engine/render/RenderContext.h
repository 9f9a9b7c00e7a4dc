#pragma once
// Drawing primitives for one pass into one target (the screen or a render texture), used by
// drawable components. Coordinates are target pixels from the bottom left (y up), as Screen
// and Input use; the context flips them for SDL. Colours multiply the texture (tint, alpha).
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Screen.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Camera;
class Renderer;
class Texture;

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
    /// Disjoint segments (points taken in pairs) of one colour and width in pixels.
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

  private:
    void ApplyClip();
    // Draws a textured parallelogram straight into the headless surface; false if it cannot
    // (another target, no pixels in memory). SDL's software renderer scales with blending
    // through temporary surfaces, several times slower than this.
    bool DirectQuad(Texture& tex, const Vec2 corners[4], const Vec2 uvs[4], Color color);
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
    SDL_Surface* m_direct = nullptr;  // the headless screen when it is the target
    // Per-column sampling of the last unrotated span (left and right texel byte offsets and
    // the right texel's weight in 1/256, three ints a column), reused while rows repeat it.
    std::vector<int> m_cols;
    ColumnKey m_colKey;
};

}  // namespace engine

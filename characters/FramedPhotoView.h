#pragma once
// Draws the photo of a RawImage on the same object, cut to the part that lies inside the
// parent rect (the face frame) and to the alpha of the frame's face shape, resampled on the
// CPU into a picture no larger than the frame.
// The picture is drawn as on-screen tiles of at most kTile pixels: the software renderer maps
// large textured triangles wrongly (a zoomed photo, or a big frame on a big screen, comes out
// sheared). The RawImage keeps its texture, uvRect and transform (gestures move it) but is not
// drawn itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Image;
class RawImage;
class Texture;
}  // namespace engine

namespace characters {

class FramedPhotoView : public engine::Graphic {
  public:
    /// Largest side of one drawn tile, in pixels.
    static constexpr int kTile = 256;

    /// The face shape: its sprite's alpha, over its own rect, multiplies the photo (the
    /// image itself is not drawn). Null: the whole frame rect shows.
    engine::Ref<engine::Image> maskShape;

    FramedPhotoView() { raycastTarget = false; }

    void DrawGraphic(engine::RenderContext& ctx) override;

    /// The visible part of `raw` inside `area` (target pixels) and inside `shape`'s alpha,
    /// as a bitmap covering `out` (the pixel-aligned part of `area` the photo touches);
    /// empty when nothing shows.
    static engine::Bitmap Resample(const engine::RawImage& raw, const engine::Image* shape,
                                   engine::Rect area, engine::Rect& out);

  private:
    struct Tile {
        engine::Rect world;  // target pixels
        std::shared_ptr<engine::Texture> texture;
    };
    std::vector<Tile> m_tiles;
    bool m_valid = false;
    unsigned long long m_version = 0, m_parentVersion = 0;
    const void* m_source = nullptr;
    int m_sourceW = 0, m_sourceH = 0, m_sourceFrame = -1;
    engine::Rect m_uv, m_area, m_drawn, m_rect;
};

}  // namespace characters

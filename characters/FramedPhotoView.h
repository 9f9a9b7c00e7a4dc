#pragma once
// Draws the photo of a RawImage on the same object, cut to the part that lies inside the
// parent rect (the face frame), resampled on the CPU into a picture no larger than the frame.
// A photo zoomed far beyond the screen is then still one small, on-screen quad: the software
// renderer maps very large textured triangles wrongly, which would shear the face. The
// RawImage keeps its texture, uvRect and transform (gestures move it) but is not drawn itself.
#include <cstdint>
#include <memory>

#include "engine/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Graphic.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace characters {

class FramedPhotoView : public engine::Graphic {
  public:
    FramedPhotoView() { raycastTarget = false; }

    void DrawGraphic(engine::RenderContext& ctx) override;

    /// The visible part of `raw` inside `area` (target pixels), as a bitmap covering `out`
    /// (the pixel-aligned part of `area` the photo touches); empty when nothing shows.
    static engine::Bitmap Resample(const engine::RawImage& raw, engine::Rect area,
                                   engine::Rect& out);

  private:
    std::shared_ptr<engine::Texture> m_cache;
    unsigned long long m_version = 0, m_parentVersion = 0;
    const void* m_source = nullptr;
    int m_sourceW = 0, m_sourceH = 0;
    engine::Rect m_uv, m_area, m_drawn, m_rect;
};

}  // namespace characters

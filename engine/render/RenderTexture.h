#pragma once
// A texture that a camera draws into, whose pixels can be read back (the face cut draws a
// framed photo into one and reads the square back). Contents live on the GPU only.
#include <memory>

#include "engine/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
  public:
    /// A w x h target (each at least 1), cleared transparent when first made.
    RenderTexture(int w, int h);
    static std::shared_ptr<RenderTexture> Create(int w, int h);

    int width() const override { return m_w; }
    int height() const override { return m_h; }
    SDL_Texture* Native(Renderer& r) override;

    /// Pixels of `rect` (pixels from the bottom left, clipped to the texture) as straight-alpha
    /// RGBA, top row first. Empty if nothing has been drawn by a live renderer.
    Bitmap ReadPixels(Rect rect);
    /// The whole texture.
    Bitmap ReadPixels() { return ReadPixels({0, 0, float(m_w), float(m_h)}); }

  private:
    int m_w, m_h;
};

}  // namespace engine

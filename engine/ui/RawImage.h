#pragma once
// A UI picture showing a texture directly (a photo, a camera feed, a render texture), with a
// uvRect choosing the part shown (0..1 from the bottom left). Public fields.
#include <memory>

#include "engine/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void DrawGraphic(RenderContext& ctx) override;
};

}  // namespace engine

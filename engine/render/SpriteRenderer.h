#pragma once
// Draws a sprite at its object's transform (position, rotation about z, scale), tinted by
// color (alpha included). Public fields, read at each draw: set sprite and color directly.
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderable.h"

namespace engine {

class SpriteRenderer : public WorldRenderable {
  public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    /// World-space axis-aligned bounds of the drawn sprite (empty rect without a sprite).
    Rect bounds() const;
    void Draw(RenderContext& ctx) override;
};

}  // namespace engine

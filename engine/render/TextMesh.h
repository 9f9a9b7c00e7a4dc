#pragma once
// Text drawn in the world at its object's position. One em is characterSize * fontSize / 10
// world units high. The string is rasterised once per change (text, size or font) and
// tinted by color at draw time. Public fields.
#include <memory>
#include <string>

#include "engine/TextSource.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/WorldRenderable.h"

namespace engine {

class Texture;

class TextMesh : public WorldRenderable, public TextSource {
  public:
    std::string text;
    int fontSize = 10;
    float characterSize = 1;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    /// A font file; empty: the default (DejaVu Sans Bold).
    std::string font;

    std::string DisplayedText() const override { return text; }
    void Draw(RenderContext& ctx) override;

  private:
    std::shared_ptr<Texture> m_cache;
    std::string m_cacheKey;
};

}  // namespace engine

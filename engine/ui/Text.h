#pragma once
// UI text in its rect: wrapped at the rect's width (or not), aligned by `alignment`, drawn in
// color. The string is rasterised at the on-screen pixel size once per change of text, size,
// font or rect width, and tinted at draw time. Best fit picks the largest size in
// [resizeTextMinSize, resizeTextMaxSize] that fits the rect. Public fields.
#include <memory>
#include <string>

#include "engine/TextSource.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Text : public Graphic, public TextSource {
  public:
    std::string text;
    /// A font file; empty: the default (DejaVu Sans Bold).
    std::string font;
    /// Size in canvas units.
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap lines at the rect's width (false: lines run past it).
    bool wrap = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 80;

    Text() { raycastTarget = false; }
    std::string DisplayedText() const override { return text; }
    void DrawGraphic(RenderContext& ctx) override;
    /// Size of the rendered text in canvas units at the last draw.
    Vec2 renderedSize() const { return m_renderedSize; }

  private:
    std::shared_ptr<Texture> m_cache;
    std::string m_cacheKey;
    Vec2 m_renderedSize{};
};

}  // namespace engine

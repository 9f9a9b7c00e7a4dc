#pragma once
// Text rasterising with SDL2_ttf: fonts opened once per file and pixel size, strings rendered
// white with alpha (tint them when drawing). The default font is DejaVu Sans Bold.
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/TextAnchor.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
  public:
    /// The default font file (assets/fonts/ if present, else the system's DejaVu Sans Bold).
    static std::string DefaultPath();
    /// The font at `path` ("" for the default) and a pixel size (clamped to 1..512); null with a
    /// log line if it cannot be opened.
    static TTF_Font* Get(const std::string& path, int pixelSize);
    /// `text` (UTF-8, '\n' breaks lines) in white; wrapped at wrapWidth pixels when > 0.
    /// Empty text or a missing font gives an empty bitmap.
    static Bitmap Render(const std::string& text, const std::string& path, int pixelSize,
                         int wrapWidth = 0, TextAlignment align = TextAlignment::Left);
    /// Width and height in pixels that Render would produce without wrapping.
    static Vec2 Measure(const std::string& text, const std::string& path, int pixelSize);
    /// Closes every font (before TTF_Quit).
    static void CloseAll();
};

}  // namespace engine

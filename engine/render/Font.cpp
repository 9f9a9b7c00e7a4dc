/*
 * Opens fonts on demand, caches them by path and pixel size, and uses them to rasterise or measure
 * text. Render and Measure both go through Get, which also starts the font library on first need.
 * The cache owns the handles, so callers must not close them, and CloseAll invalidates each one
 * handed out.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <map>
#include <set>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"

namespace engine {
namespace {
std::map<std::pair<std::string, int>, TTF_Font*>& Fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> m;
    return m;
}
}  // namespace

std::string Font::DefaultPath() {
    // Chosen once, on the first call; a font file that appears later is not noticed.
    static const std::string path = [] {
        std::string shipped = Application::Asset("fonts/DejaVuSans-Bold.ttf");
        return Files::Exists(shipped)
                   ? shipped
                   : std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    }();
    return path;
}

TTF_Font* Font::Get(const std::string& path, int pixelSize) {
    const std::string p = path.empty() ? DefaultPath() : path;
    // Clamping comes before the key is built, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(p, pixelSize);
    // A stored null counts as a hit too, so a font that failed to open is not tried again until
    // CloseAll clears the map. This call also constructs the map before the exit handler below is
    // registered, so the handler runs while the map still exists.
    if (auto it = Fonts().find(key); it != Fonts().end()) return it->second;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Debug::Log(std::string("Couldn't start the font library: ") + TTF_GetError());
            return nullptr;
        }
        // Fonts stay open for the run; close them (and the library) when it ends.
        std::atexit([] {
            CloseAll();
            TTF_Quit();
        });
    }
    // The font library reads from the path as it needs: only a regular file is handed to it.
    TTF_Font* f = Files::IsRegularFile(p) ? TTF_OpenFont(p.c_str(), pixelSize) : nullptr;
    if (!f) {
        static std::set<std::string> reported;
        // Logged once per path, even when several sizes of it fail.
        if (reported.insert(p).second) Debug::Log("Couldn't load font from " + p);
    }
    Fonts()[key] = f;
    return f;
}

Bitmap Font::Render(const std::string& text, const std::string& path, int pixelSize, int wrapWidth,
                    TextAlignment align) {
    if (text.empty()) return {};
    TTF_Font* f = Get(path, pixelSize);
    if (!f) return {};
    // Alignment is state kept on the cached font, so it is set before each render; otherwise the
    // previous caller's choice would carry over.
    TTF_SetFontWrappedAlign(f, align == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!s) return {};
    auto bmp = Bitmap::FromSurface(s);
    SDL_FreeSurface(s);
    return bmp ? std::move(*bmp) : Bitmap{};
}

Vec2 Font::Measure(const std::string& text, const std::string& path, int pixelSize) {
    TTF_Font* f = Get(path, pixelSize);
    if (!f || text.empty()) return {};
    // Lines are measured one by one; the height is lines times the line skip.
    int maxW = 0, lines = 0;
    size_t start = 0;
    // An empty line adds no width but still counts: "ab\n" gives two lines, because start equals
    // the text's size and the loop runs once more.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
        maxW = std::max(maxW, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {static_cast<float>(maxW), static_cast<float>(lines * TTF_FontLineSkip(f))};
}

void Font::CloseAll() {
    for (auto& [k, f] : Fonts())
        if (f) TTF_CloseFont(f);
    // Without this, Get would return closed fonts; afterwards it opens them afresh.
    Fonts().clear();
}

}  // namespace engine

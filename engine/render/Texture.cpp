/*
 * Keeps a picture in memory together with data derived from it: a GPU copy, half-size levels,
 * premultiplied levels and rectangles of opaque texels. Each is made when first asked for, and
 * premultiplied pixels build on the levels as the opaque rectangles build on the premultiplied
 * pixels. SetPixels therefore drops them together, takes a new version and marks the GPU copy for
 * upload by the next Native call. Loads go through a cache of weak pointers, so the cache itself
 * keeps no texture alive.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "engine/Debug.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// The key holds maxSide as well as the path, so one file loaded under two limits gives two
// textures.
std::map<std::pair<std::string, int>, std::weak_ptr<Texture>>& TextureCache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<Texture>> c;
    return c;
}
// Only `s` is lowered, so the suffix must be given in lower case: "A.SVG" matches ".svg".
bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}
}  // namespace

Texture::Texture(Bitmap pixels, std::string name)
    : m_pixels(std::move(pixels)), m_name(std::move(name)) {}

Texture::~Texture() {
    ReleaseNative();
}

// Leaves no GPU copy and owner 0, so it can be called again harmlessly and Native will make a new
// copy.
void Texture::ReleaseNative() {
    // A texture of a renderer that is gone was freed with it; only free live ones.
    if (m_native && Renderer::IsAlive(m_nativeOwner)) SDL_DestroyTexture(m_native);
    m_native = nullptr;
    m_nativeOwner = 0;
}

std::shared_ptr<Texture> Texture::FromBitmap(Bitmap pixels, std::string name) {
    return std::make_shared<Texture>(std::move(pixels), std::move(name));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, int maxSide) {
    auto key = std::make_pair(path, maxSide);
    // An entry can outlive its texture; lock() then gives null and the file is loaded again,
    // replacing the entry below.
    if (auto it = TextureCache().find(key); it != TextureCache().end())
        if (auto t = it->second.lock()) return t;
    std::optional<Bitmap> bmp =
        EndsWith(path, ".svg") ? Bitmap::LoadSvg(path) : Bitmap::Load(path, maxSide);
    // LoadSvg is not given maxSide, so the limit is applied to its result here.
    if (bmp && maxSide > 0) *bmp = bmp->LimitedTo(maxSide);
    // A failure is not cached: the next call for the same path tries the file again.
    if (!bmp) {
        Debug::Log("Couldn't load texture from " + path);
        return nullptr;
    }
    auto t = FromBitmap(std::move(*bmp), path);
    TextureCache()[key] = t;
    return t;
}

void Texture::ClearCache() {
    TextureCache().clear();
}

// Relaxed order is enough, as only the uniqueness of the number matters, not its order against
// other memory.
uint64_t Texture::NextVersion() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Texture::Touch() {
    m_version = NextVersion();
}

// The old size must be compared before m_pixels is replaced, and everything computed from the old
// pixels must be cleared here; a new derived cache needs its own clear.
void Texture::SetPixels(Bitmap pixels) {
    // The same picture again (a mask redrawn each frame) changes nothing that shows.
    if (pixels.width == m_pixels.width && pixels.height == m_pixels.height &&
        pixels.rgba == m_pixels.rgba)
        return;
    Touch();
    // A new size needs a new GPU texture; the same size is updated in place.
    if (pixels.width != m_pixels.width || pixels.height != m_pixels.height) ReleaseNative();
    m_pixels = std::move(pixels);
    m_levels.clear();
    m_premul.clear();
    m_opaque.clear();
    m_opaqueWindows.clear();
    m_dirty = true;
}

// An empty entry means not made yet. The reference lasts until the pixels change or a higher level
// is asked for, as that may resize the vector.
const Bitmap& Texture::Premultiplied(int level) const {
    level = std::clamp(level, 0, kMaxLevel);
    if (m_premul.size() <= static_cast<size_t>(level)) m_premul.resize(level + 1);
    Bitmap& out = m_premul[level];
    if (out.empty() && !m_pixels.empty()) {
        out = Level(level);
        // Adding 127 rounds to nearest: colour 3 at alpha 128 gives (384 + 127) / 255 = 2, where
        // plain division would give 1.
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            const unsigned a = out.rgba[i + 3];
            for (size_t c = 0; c < 3; ++c)
                out.rgba[i + c] = static_cast<uint8_t>((out.rgba[i + c] * a + 127) / 255);
        }
    }
    return out;
}

namespace {
// The largest rectangle of opaque texels of `b` inside columns x0..x1 and rows y0..y1: the
// largest under the histogram of opaque runs ending at each row, row by row (each column's
// run of opaque texels up to this row), with a stack of rising heights.
Texture::TexelRect LargestOpaque(const Bitmap& b, int x0, int y0, int x1, int y1) {
    Texture::TexelRect best;
    const int w = x1 - x0;
    if (w <= 0 || y1 <= y0) return best;
    // run carries over from row to row, while the stack starts afresh on each row.
    std::vector<int> run(static_cast<size_t>(w) + 1, 0);
    std::vector<int> stack;
    long long bestArea = 0;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = b.At(x0, y);
        for (int x = 0; x < w; ++x)
            run[static_cast<size_t>(x)] = row[4 * x + 3] == 255 ? run[static_cast<size_t>(x)] + 1 : 0;
        stack.clear();
        // The extra step at x == w has height 0, which pops every column still on the stack so
        // that runs reaching the right edge are measured too.
        for (int x = 0; x <= w; ++x) {
            const int height = x < w ? run[static_cast<size_t>(x)] : 0;
            // A popped column's rectangle spans from just after the next column left on the stack
            // up to x. With runs 2, 1, 2 the middle column is popped at x = 3 with left 0, giving
            // area 1 * 3 = 3, which beats the 2 of either tall column.
            while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
                const int top = run[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long long area = static_cast<long long>(top) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {x0 + left, y + 1 - top, x0 + x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}
// Windows kept per texture; a window at least this share of its level takes the whole
// level's rectangle.
constexpr size_t kMaxOpaqueWindows = 32;
constexpr double kWholeWindowShare = 0.5;
}  // namespace

Texture::TexelRect Texture::OpaqueRect(int level) const {
    level = std::clamp(level, 0, kMaxLevel);
    if (m_opaque.size() <= static_cast<size_t>(level)) m_opaque.resize(level + 1);
    // The flag is separate from the rectangle because an empty rectangle is a valid answer that
    // should not be searched for again.
    auto& [made, best] = m_opaque[static_cast<size_t>(level)];
    if (made) return best;
    made = true;
    const Bitmap& b = Premultiplied(level);
    if (!b.empty()) best = LargestOpaque(b, 0, 0, b.width, b.height);
    return best;
}

Texture::TexelRect Texture::OpaqueRect(int level, TexelRect within) const {
    level = std::clamp(level, 0, kMaxLevel);
    const Bitmap& b = Premultiplied(level);
    within.x0 = std::clamp(within.x0, 0, b.width), within.x1 = std::clamp(within.x1, 0, b.width);
    within.y0 = std::clamp(within.y0, 0, b.height), within.y1 = std::clamp(within.y1, 0, b.height);
    // The cut rectangle is still fully opaque but may be smaller than the best one in the window,
    // or empty when the two don't meet.
    auto whole = [&] {
        TexelRect r = OpaqueRect(level);
        r.x0 = std::max(r.x0, within.x0), r.x1 = std::min(r.x1, within.x1);
        r.y0 = std::max(r.y0, within.y0), r.y1 = std::min(r.y1, within.y1);
        if (r.x0 >= r.x1 || r.y0 >= r.y1) r = {};
        return r;
    };
    const double area = static_cast<double>(within.x1 - within.x0) * (within.y1 - within.y0);
    // On a 64 x 64 level a 32 x 64 window is exactly half and takes this path; 32 x 63 is
    // searched. An empty level also ends here, since 0 >= 0.
    if (area >= kWholeWindowShare * b.width * b.height) return whole();
    // Windows are compared after clamping, so two that differ only outside the level share an
    // entry. The entries of all levels count towards the one limit.
    for (const WindowRect& w : m_opaqueWindows)
        if (w.level == level && w.within.x0 == within.x0 && w.within.y0 == within.y0 &&
            w.within.x1 == within.x1 && w.within.y1 == within.y1)
            return w.rect;
    // (A window that moves every frame would cost a search each time: past a few, the whole
    // level's rectangle serves.)
    if (m_opaqueWindows.size() >= kMaxOpaqueWindows) return whole();
    const TexelRect r = LargestOpaque(b, within.x0, within.y0, within.x1, within.y1);
    m_opaqueWindows.push_back({level, within, r});
    return r;
}

const Bitmap& Texture::Level(int level) const {
    level = std::min(level, kMaxLevel);
    // Each level is made from the one above it: 5 x 3 gives 3 x 2, 2 x 1, then 1 x 1, where it
    // stops. Asking for level 6 then returns the 1 x 1 copy.
    while (static_cast<int>(m_levels.size()) < level) {
        const Bitmap& above = m_levels.empty() ? m_pixels : m_levels.back();
        if (above.width <= 1 && above.height <= 1) break;
        m_levels.push_back(above.Resized((above.width + 1) / 2, (above.height + 1) / 2));
    }
    if (level <= 0 || m_levels.empty()) return m_pixels;
    return m_levels[std::min(level, static_cast<int>(m_levels.size())) - 1];
}

SDL_Texture* Texture::Native(Renderer& r) {
    if (m_pixels.empty()) return nullptr;
    // A GPU texture belongs to the renderer that made it, so another renderer needs its own;
    // alternating between two remakes it at each switch.
    if (m_native && m_nativeOwner != r.id()) ReleaseNative();
    if (!m_native) {
        m_native = SDL_CreateTexture(r.native(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     m_pixels.width, m_pixels.height);
        if (!m_native) {
            Debug::Log("Couldn't create texture " + m_name + ": " + SDL_GetError());
            return nullptr;
        }
        m_nativeOwner = r.id();
        SDL_SetTextureBlendMode(m_native, SDL_BLENDMODE_BLEND);
        // A new GPU texture has no contents yet, so it must be filled even if the pixels were
        // uploaded to an earlier one.
        m_dirty = true;
    }
    if (m_dirty) {
        SDL_UpdateTexture(m_native, nullptr, m_pixels.rgba.data(), m_pixels.width * 4);
        m_dirty = false;
    }
    // Set at every call because filter is a public field that can change without marking the
    // texture dirty.
    SDL_SetTextureScaleMode(m_native,
                            filter == Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return m_native;
}

}  // namespace engine

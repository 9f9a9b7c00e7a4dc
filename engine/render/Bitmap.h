#pragma once
// A picture in main memory: width x height pixels, 4 bytes each (R, G, B, A, straight alpha),
// rows from the top. Loading never throws or crashes on bad input: it logs a line naming the
// file and returns nullopt.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Surface;

namespace engine {

class Bitmap {
  public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    Bitmap() = default;
    /// A bitmap of the given size filled with `fill`.
    Bitmap(int w, int h, Color fill = Color::clear());

    bool empty() const { return width <= 0 || height <= 0; }
    /// Pointer to pixel (x, y) counted from the top-left; no bounds check.
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
    /// Pixel (x, y) from the top-left as a colour; clear outside the bitmap.
    Color GetPixel(int x, int y) const;

    /// Area-averaged copy at the new size (both at least 1).
    Bitmap Resized(int w, int h) const;
    /// The same picture scaled down so its longer side is at most `maxSide` (a copy if it fits).
    Bitmap LimitedTo(int maxSide) const;
    /// The sub-rectangle at (x, y) from the top-left, clipped to the bitmap.
    Bitmap Cropped(int x, int y, int w, int h) const;

    /// PNG file bytes; empty on failure.
    std::vector<uint8_t> EncodePng() const;
    /// Writes a PNG atomically; false (with a log line) on failure.
    bool SavePng(const std::string& path) const;

    /// Decodes a PNG, JPEG, GIF (its first frame), BMP, TIFF or WebP file of at most
    /// kMaxFileBytes (JPEG EXIF orientation applied). With maxSide > 0 the result is scaled
    /// down so its longer side is at most maxSide. Refused before decoding: other formats,
    /// headers without a size or declaring more than kMaxDecodePixels, and JPEGs cut off
    /// before their end. Failure: a log line and nullopt.
    static std::optional<Bitmap> Load(const std::string& path, int maxSide = 0);
    /// Decodes picture bytes held in memory, with the checks of Load (no EXIF handling).
    static std::optional<Bitmap> Decode(const std::vector<uint8_t>& bytes, const std::string& name);
    static std::optional<Bitmap> Decode(const uint8_t* data, size_t size, const std::string& name);
    /// Rasterises an SVG file at exactly w x h pixels (w or h <= 0: its own size), the picture
    /// stretched to fill them all (a size rounded from its own keeps no clear edge).
    static std::optional<Bitmap> LoadSvg(const std::string& path, int w = 0, int h = 0);
    /// Natural size of an SVG file in pixels, or nullopt if it cannot be read.
    static std::optional<std::pair<double, double>> SvgSize(const std::string& path);

    /// A copy of an SDL surface of any format; nullopt if it cannot be converted.
    static std::optional<Bitmap> FromSurface(SDL_Surface* surface);

    /// The largest picture decoded (60 megapixels; a 6000 x 4000 photo is 24).
    static constexpr long long kMaxDecodePixels = 60'000'000;
    /// The largest picture file read, in bytes.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
};

}  // namespace engine

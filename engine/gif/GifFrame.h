#pragma once
// One picture of a clip: 8-bit RGBA, rows top to bottom, no padding between rows.
#include <cstdint>
#include <vector>

namespace engine {

struct GifFrame {
    /// Width and height in pixels.
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, R G B A per pixel.
    std::vector<uint8_t> rgba;

    /// True when the pixel buffer matches the size and the size is positive.
    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

}  // namespace engine

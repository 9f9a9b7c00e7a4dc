#include "engine/gif/GifFrameRing.h"

#include <algorithm>
#include <cstring>

namespace engine {

GifFrameRing::GifFrameRing(size_t capacity, int captureWidth)
    : m_capacity(std::max<size_t>(capacity, 1)), m_captureWidth(std::max(captureWidth, 0)) {}

void GifFrameRing::Scale(const uint8_t* rgba, int width, int height, int stride, int outWidth,
                         int outHeight, GifFrame& out) {
    out.width = outWidth;
    out.height = outHeight;
    out.rgba.resize(static_cast<size_t>(outWidth) * outHeight * 4);
    uint8_t* dst = out.rgba.data();
    if (outWidth == width && outHeight == height) {
        for (int y = 0; y < height; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * width * 4,
                        rgba + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4);
        return;
    }
    // Each output pixel averages the block of source pixels it covers.
    for (int oy = 0; oy < outHeight; ++oy) {
        const int y0 = static_cast<int>(static_cast<int64_t>(oy) * height / outHeight);
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(oy + 1) * height / outHeight));
        for (int ox = 0; ox < outWidth; ++ox) {
            const int x0 = static_cast<int>(static_cast<int64_t>(ox) * width / outWidth);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(ox + 1) * width / outWidth));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const uint8_t* p = rgba + static_cast<size_t>(y) * stride + x0 * 4;
                for (int x = x0; x < x1; ++x, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) *dst++ = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

bool GifFrameRing::Push(const uint8_t* rgba, int width, int height, int stride) {
    if (!rgba || width <= 0 || height <= 0) return false;
    if (stride == 0) stride = width * 4;
    if (stride < width * 4) return false;
    int outW = width, outH = height;
    if (m_captureWidth > 0 && width > m_captureWidth) {
        outW = m_captureWidth;
        outH = std::max(1, static_cast<int>(static_cast<int64_t>(height) * outW / width));
    }
    std::shared_ptr<GifFrame> slot;
    if (m_frames.size() >= m_capacity) {
        // Reuse the oldest frame's buffer unless a snapshot still holds it.
        slot = std::move(m_frames.front());
        m_frames.pop_front();
        if (slot.use_count() != 1) slot.reset();
    }
    if (!slot) slot = std::make_shared<GifFrame>();
    Scale(rgba, width, height, stride, outW, outH, *slot);
    m_frames.push_back(std::move(slot));
    ++m_pushed;
    return true;
}

std::vector<std::shared_ptr<const GifFrame>> GifFrameRing::Snapshot() const {
    return {m_frames.begin(), m_frames.end()};
}

void GifFrameRing::Clear() {
    m_frames.clear();
    m_pushed = 0;
}

void GifFrameRing::SetCapacity(size_t capacity) {
    m_capacity = std::max<size_t>(capacity, 1);
    while (m_frames.size() > m_capacity) m_frames.pop_front();
}

}  // namespace engine

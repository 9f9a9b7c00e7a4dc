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
    // Each output pixel averages the block of source pixels it covers; the blocks' columns are
    // worked out once per picture, and the common halving has a path of its own.
    if (width == outWidth * 2 && height == outHeight * 2) {
        for (int oy = 0; oy < outHeight; ++oy) {
            const uint8_t* a = rgba + static_cast<size_t>(oy) * 2 * stride;
            const uint8_t* b = a + stride;
            for (int ox = 0; ox < outWidth; ++ox, a += 8, b += 8)
                for (int c = 0; c < 4; ++c)
                    *dst++ = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) >> 2);
        }
        return;
    }
    std::vector<int> xs(static_cast<size_t>(outWidth) + 1);
    for (int ox = 0; ox <= outWidth; ++ox)
        xs[ox] = static_cast<int>(static_cast<int64_t>(ox) * width / outWidth);
    std::vector<uint32_t> sums(static_cast<size_t>(outWidth) * 4);
    for (int oy = 0; oy < outHeight; ++oy) {
        const int y0 = static_cast<int>(static_cast<int64_t>(oy) * height / outHeight);
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(oy + 1) * height / outHeight));
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
            for (int ox = 0; ox < outWidth; ++ox) {
                const int x1 = std::max(xs[ox] + 1, xs[ox + 1]);
                uint32_t* sum = &sums[static_cast<size_t>(ox) * 4];
                for (const uint8_t* p = row + xs[ox] * 4; p < row + x1 * 4; p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
        }
        for (int ox = 0; ox < outWidth; ++ox) {
            const uint32_t n =
                static_cast<uint32_t>((y1 - y0) * (std::max(xs[ox] + 1, xs[ox + 1]) - xs[ox]));
            const uint32_t* sum = &sums[static_cast<size_t>(ox) * 4];
            for (int c = 0; c < 4; ++c) *dst++ = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

bool GifFrameRing::Push(const uint8_t* rgba, int width, int height, int stride) {
    if (!rgba || width <= 0 || height <= 0) return false;
    if (stride == 0) stride = width * 4;
    if (stride < width * 4) return false;
    const auto [outW, outH] = CaptureSize(width, height, m_captureWidth);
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

std::pair<int, int> GifFrameRing::CaptureSize(int width, int height, int captureWidth) {
    if (captureWidth <= 0 || width <= captureWidth) return {width, height};
    return {captureWidth,
            std::max(1, static_cast<int>(static_cast<int64_t>(height) * captureWidth / width))};
}

void GifFrameRing::Store(std::shared_ptr<GifFrame> frame) {
    if (!frame) return;
    while (m_frames.size() >= m_capacity) m_frames.pop_front();
    m_frames.push_back(std::move(frame));
    ++m_pushed;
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

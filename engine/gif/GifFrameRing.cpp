/*
 * Keeps the latest pictures of a recording in a deque and shrinks them on the way in. Push checks
 * its input, takes the target size from CaptureSize, picks a buffer and lets Scale fill it before
 * the frame joins the back; Store adds a finished frame directly. Snapshot hands out shared
 * pointers, and their use count tells Push whether the oldest buffer may be overwritten.
 */
#include "engine/gif/GifFrameRing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// sums[i] += row[i] for n bytes.
void AddRow(uint16_t* sums, const uint8_t* row, size_t n) {
    // The vector loop widens 16 bytes at a time into two groups of eight 16-bit values; the scalar
    // loop finishes the rest, or does the whole row without SSE2. Sums wrap past 65535, so the
    // caller limits the rows added.
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i* s = reinterpret_cast<__m128i*>(sums + i);
        _mm_storeu_si128(s, _mm_add_epi16(_mm_loadu_si128(s), _mm_unpacklo_epi8(b, zero)));
        _mm_storeu_si128(s + 1, _mm_add_epi16(_mm_loadu_si128(s + 1), _mm_unpackhi_epi8(b, zero)));
    }
#endif
    for (; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + row[i]);
}
}  // namespace

// A capacity of 0 becomes 1, so a full deque in Push has a front frame to take.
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
            // Adding 2 before the shift rounds to nearest: 1, 2, 2, 2 sum to 7 and give 9 >> 2 =
            // 2, not 1.
            for (int ox = 0; ox < outWidth; ++ox, a += 8, b += 8)
                for (int c = 0; c < 4; ++c)
                    *dst++ = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) >> 2);
        }
        return;
    }
    // Columns of each block, worked out once per picture; then for each output row the sums
    // of its block's source rows (all columns at once, 16-bit while they fit), then each
    // block's sum of those.
    std::vector<int> xs(static_cast<size_t>(outWidth) + 1);
    // Entry ox starts block ox and ends the one before, hence the extra entry. Width 10 to 4 gives
    // 0, 2, 5, 7, 10: blocks of 2, 3, 2 and 3 columns without gap or overlap.
    for (int ox = 0; ox <= outWidth; ++ox)
        xs[ox] = static_cast<int>(static_cast<int64_t>(ox) * width / outWidth);
    const size_t n4 = static_cast<size_t>(width) * 4;
    std::vector<uint16_t> sums16(n4);
    std::vector<uint32_t> sums32;
    for (int oy = 0; oy < outHeight; ++oy) {
        const int y0 = static_cast<int>(static_cast<int64_t>(oy) * height / outHeight);
        // At least one row is taken even when the output is taller: 2 rows to 4 reads rows 0, 0,
        // 1, 1.
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(oy + 1) * height / outHeight));
        const bool narrow = y1 - y0 <= 257;  // 257 * 255 fits 16 bits
        if (narrow) {
            std::fill(sums16.begin(), sums16.end(), uint16_t{0});
            for (int y = y0; y < y1; ++y)
                AddRow(sums16.data(), rgba + static_cast<size_t>(y) * stride, n4);
        } else {
            sums32.assign(n4, 0u);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
                for (size_t i = 0; i < n4; ++i) sums32[i] += row[i];
            }
        }
        uint32_t lastN = 0;
        uint64_t m = 0;
        auto blocks = [&](const auto* sums) {
            for (int ox = 0; ox < outWidth; ++ox) {
                const int x0 = xs[ox], x1 = std::max(xs[ox] + 1, xs[ox + 1]);
                uint32_t sum[4] = {0, 0, 0, 0};
                for (const auto* p = sums + static_cast<size_t>(x0) * 4;
                     p < sums + static_cast<size_t>(x1) * 4; p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                // Rounded division by the block's size: multiplied by ceil(2^32 / n), exact
                // while sum + n / 2 < 256 n and n < 4096 (the error stays under 1 / n).
                const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
                // m is reused while the block size repeats. For n = 6 it is 715827883, and (1000 +
                // 3) * m >> 32 gives 167, the rounded 1000 / 6. For n = 1 it is 2^32, which needs
                // 64 bits.
                if (n != lastN) lastN = n, m = ((uint64_t{1} << 32) + n - 1) / n;
                if (n < 4096) {
                    for (int c = 0; c < 4; ++c)
                        *dst++ = static_cast<uint8_t>(((sum[c] + n / 2) * m) >> 32);
                } else {
                    for (int c = 0; c < 4; ++c) *dst++ = static_cast<uint8_t>((sum[c] + n / 2) / n);
                }
            }
        };
        if (narrow)
            blocks(sums16.data());
        else
            blocks(sums32.data());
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
        // A count of 1 means slot is the sole owner; otherwise only this reference goes and the
        // snapshot's pixels stay untouched.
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
    // The height rounds down but stays at least 1: 1920 x 1080 at 480 gives 480 x 270, 1000 x 3 at
    // 100 gives 100 x 1.
    return {captureWidth,
            std::max(1, static_cast<int>(static_cast<int64_t>(height) * captureWidth / width))};
}

// Keeps the caller's frame itself, not a copy; while the caller holds its pointer, Push will not
// recycle the buffer.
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

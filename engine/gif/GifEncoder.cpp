#include "engine/gif/GifEncoder.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

extern "C" {
#include <libimagequant.h>
}

#include "engine/Debug.h"
#include "engine/Files.h"

namespace engine {
namespace {

int ThreadCount(int wanted) {
    if (wanted > 0) return wanted;
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 4 : static_cast<int>(hw);
}

// Runs fn(i) for i in [0, n) on up to `threads` threads.
template <class Fn>
void ParallelFor(int n, int threads, Fn fn) {
    std::atomic<int> next{0};
    auto body = [&] {
        for (int i = next++; i < n; i = next++) fn(i);
    };
    std::vector<std::thread> pool;
    const int extra = std::min(threads, n) - 1;
    for (int t = 0; t < extra; ++t) pool.emplace_back(body);
    body();
    for (auto& t : pool) t.join();
}

void PutU16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Packs variable-length codes least significant bit first into 255-byte data sub-blocks.
class CodeWriter {
  public:
    explicit CodeWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Put(unsigned code, int bits) {
        m_acc |= static_cast<uint32_t>(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            PutByte(static_cast<uint8_t>(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    void Finish() {
        if (m_bits > 0) PutByte(static_cast<uint8_t>(m_acc & 0xFF));
        m_acc = 0;
        m_bits = 0;
        if (m_n > 0) Flush();
        m_out.push_back(0);  // block terminator
    }

  private:
    void PutByte(uint8_t b) {
        m_block[m_n++] = b;
        if (m_n == 255) Flush();
    }
    void Flush() {
        m_out.push_back(static_cast<uint8_t>(m_n));
        m_out.insert(m_out.end(), m_block.begin(), m_block.begin() + m_n);
        m_n = 0;
    }
    std::vector<uint8_t>& m_out;
    std::array<uint8_t, 255> m_block{};
    int m_n = 0;
    uint32_t m_acc = 0;
    int m_bits = 0;
};

// GIF's LZW: a code table of up to 4096 strings, cleared when full. The table is a
// 4096 x 256 array of child codes, reset entry by entry (only the ones set) on a clear.
class LzwCoder {
  public:
    LzwCoder() : m_child(4096 * 256, 0) {}

    /// Writes the minimum code size byte and the coded `n` indices of `minCodeSize` bits.
    void Encode(const uint8_t* idx, size_t n, int minCodeSize, std::vector<uint8_t>& out) {
        out.push_back(static_cast<uint8_t>(minCodeSize));
        CodeWriter w(out);
        const unsigned clear = 1u << minCodeSize;
        int codeSize = minCodeSize + 1;
        unsigned next = clear + 2;
        w.Put(clear, codeSize);
        if (n == 0) {
            w.Put(clear + 1, codeSize);
            w.Finish();
            return;
        }
        unsigned cur = idx[0];
        for (size_t i = 1; i < n; ++i) {
            const uint8_t c = idx[i];
            const size_t slot = static_cast<size_t>(cur) * 256 + c;
            if (m_child[slot]) {
                cur = m_child[slot];
                continue;
            }
            w.Put(cur, codeSize);
            m_child[slot] = static_cast<uint16_t>(next);
            m_used.push_back(static_cast<uint32_t>(slot));
            ++next;
            if (next > (1u << codeSize) && codeSize < 12) ++codeSize;
            if (next == 4096) {
                w.Put(clear, codeSize);
                Reset();
                codeSize = minCodeSize + 1;
                next = clear + 2;
            }
            cur = c;
        }
        w.Put(cur, codeSize);
        w.Put(clear + 1, codeSize);
        w.Finish();
        Reset();
    }

  private:
    void Reset() {
        for (const uint32_t s : m_used) m_child[s] = 0;
        m_used.clear();
    }
    std::vector<uint16_t> m_child;
    std::vector<uint32_t> m_used;
};

// How hard one encode squeezes the clip; level 0 is the settings as given.
struct Squeeze {
    int maxColors = 255;
    int quality = 100;
    int lossyTolerance = 0;  // squared RGB distance a pixel may move to join its run
    int frameStride = 1;     // 2: every other frame merged into the next one
};

Squeeze SqueezeForLevel(const GifEncoderSettings& s, int level) {
    Squeeze q;
    q.maxColors = std::clamp(s.maxColors, 2, 255);
    q.quality = std::clamp(s.quality, 1, 100);
    // Each level costs a little more of the picture: a lower palette target first (it costs
    // least for its saving), then lossy runs with fewer colours, then frames.
    static constexpr int kQuality[] = {100, 95, 90, 85, 80, 75, 70, 65, 60, 50};
    static constexpr int kTolerance[] = {0, 0, 0, 0, 0, 48, 108, 192, 300, 432};
    static constexpr int kColours[] = {255, 255, 255, 255, 255, 192, 128, 96, 64, 48};
    const int l = std::clamp(level, 0, 9);
    q.lossyTolerance = kTolerance[l];
    q.maxColors = std::min(q.maxColors, kColours[l]);
    q.quality = std::min(q.quality, kQuality[l]);
    if (level >= 7) q.frameStride = 1 << std::min(level - 6, 5);
    return q;
}

// One frame as stored: a descriptor with its own palette and the coded picture. Frames with
// nothing changed hold no image; their time goes to the frame before.
struct CodedFrame {
    bool usable = false;   // a frame of the clip's size
    bool hasImage = false;
    int transparent = -1;  // palette index shown as "keep what was there", or -1
    std::vector<uint8_t> image;  // image descriptor, local palette, LZW data
};

// Owns the libimagequant objects of one frame.
struct Quantizer {
    liq_attr* attr = nullptr;
    liq_image* image = nullptr;
    liq_result* result = nullptr;
    ~Quantizer() {
        if (result) liq_result_destroy(result);
        if (image) liq_image_destroy(image);
        if (attr) liq_attr_destroy(attr);
    }
};

bool SamePixel(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Encodes `f` as a change over `prev` (null for the first frame: the whole picture).
bool CodeFrame(const GifFrame& f, const GifFrame* prev, const Squeeze& q,
               const GifEncoderSettings& s, LzwCoder& lzw, CodedFrame& out) {
    const int w = f.width, h = f.height;
    int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
    if (prev) {
        x0 = w;
        y0 = h;
        x1 = -1;
        y1 = -1;
        for (int y = 0; y < h; ++y) {
            const uint8_t* a = &f.rgba[static_cast<size_t>(y) * w * 4];
            const uint8_t* b = &prev->rgba[static_cast<size_t>(y) * w * 4];
            if (std::memcmp(a, b, static_cast<size_t>(w) * 4) == 0) continue;
            int first = 0;
            while (SamePixel(a + first * 4, b + first * 4)) ++first;
            int last = w - 1;
            while (SamePixel(a + last * 4, b + last * 4)) --last;
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            y0 = std::min(y0, y);
            y1 = y;
        }
        if (x1 < 0) return true;  // nothing changed
    }
    const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;
    const size_t n = static_cast<size_t>(rw) * rh;

    // The changed rectangle; pixels that did not change are fully transparent, which
    // libimagequant maps to one transparent entry and leaves out of the error diffusion.
    std::vector<uint8_t> rect(n * 4);
    bool anyKept = false;
    for (int y = 0; y < rh; ++y) {
        const uint8_t* src = &f.rgba[(static_cast<size_t>(y + y0) * w + x0) * 4];
        const uint8_t* old = prev ? &prev->rgba[(static_cast<size_t>(y + y0) * w + x0) * 4] : nullptr;
        uint8_t* d = &rect[static_cast<size_t>(y) * rw * 4];
        for (int x = 0; x < rw; ++x, src += 4, d += 4) {
            if (old && SamePixel(src, old + x * 4)) {
                d[0] = d[1] = d[2] = d[3] = 0;
                anyKept = true;
            } else {
                d[0] = src[0];
                d[1] = src[1];
                d[2] = src[2];
                d[3] = 255;
            }
        }
    }

    Quantizer z;
    z.attr = liq_attr_create();
    if (!z.attr) return false;
    // One slot of the 256 goes to the transparent entry when some pixel keeps its colour.
    liq_set_max_colors(z.attr, std::clamp(q.maxColors + (anyKept ? 1 : 0), 2, 256));
    liq_set_speed(z.attr, std::clamp(s.quantizerSpeed, 1, 10));
    liq_set_quality(z.attr, 0, q.quality);
    z.image = liq_image_create_rgba(z.attr, rect.data(), rw, rh, 0);
    if (!z.image) return false;
    if (liq_image_quantize(z.image, z.attr, &z.result) != LIQ_OK || !z.result) return false;
    liq_set_dithering_level(z.result, std::clamp(s.dither, 0.0f, 1.0f));
    std::vector<uint8_t> idx(n);
    if (liq_write_remapped_image(z.result, z.image, idx.data(), idx.size()) != LIQ_OK)
        return false;
    const liq_palette* pal = liq_get_palette(z.result);
    const int count = static_cast<int>(std::min<unsigned>(pal->count, 256));
    if (count == 0) return false;
    // The transparent entry is the one the kept pixels map to (the palette may list other
    // unused entries with no opacity).
    out.transparent = -1;
    if (anyKept)
        for (size_t k = 0; k < n; ++k)
            if (rect[k * 4 + 3] == 0) {
                out.transparent = idx[k];
                break;
            }

    if (q.lossyTolerance > 0) {
        // Lossy runs: a changed pixel takes its left neighbour's index when that colour is
        // close enough to its own, which lengthens the runs LZW codes cheaply. The distance is
        // to the source pixel, so the error stays bounded and never creeps along the run.
        for (int y = 0; y < rh; ++y) {
            uint8_t* row = &idx[static_cast<size_t>(y) * rw];
            const uint8_t* src = &rect[static_cast<size_t>(y) * rw * 4];
            for (int x = 1; x < rw; ++x) {
                if (src[x * 4 + 3] == 0 || row[x] == row[x - 1]) continue;
                const int left = row[x - 1];
                if (left == out.transparent) continue;
                const int dr = src[x * 4] - pal->entries[left].r;
                const int dg = src[x * 4 + 1] - pal->entries[left].g;
                const int db = src[x * 4 + 2] - pal->entries[left].b;
                if (dr * dr + dg * dg + db * db <= q.lossyTolerance)
                    row[x] = static_cast<uint8_t>(left);
            }
        }
    }

    int bits = 1;
    while ((1 << bits) < count) ++bits;
    std::vector<uint8_t>& b = out.image;
    b.clear();
    b.push_back(0x2C);  // image descriptor
    PutU16(b, static_cast<unsigned>(x0));
    PutU16(b, static_cast<unsigned>(y0));
    PutU16(b, static_cast<unsigned>(rw));
    PutU16(b, static_cast<unsigned>(rh));
    b.push_back(static_cast<uint8_t>(0x80 | (bits - 1)));  // local colour table follows
    for (int i = 0; i < (1 << bits); ++i) {
        if (i < count) {
            b.push_back(pal->entries[i].r);
            b.push_back(pal->entries[i].g);
            b.push_back(pal->entries[i].b);
        } else {
            b.insert(b.end(), 3, 0);
        }
    }
    lzw.Encode(idx.data(), n, std::max(2, bits), b);
    out.hasImage = true;
    return true;
}

std::shared_ptr<const GifFrame> Fetch(const GifEncoder::FrameSource& source, size_t i) {
    try {
        return source(i);
    } catch (...) {
        return nullptr;  // a throwing source counts as a missing frame
    }
}

std::nullopt_t Fail(GifEncodeStats& stats, const std::string& why) {
    stats.error = why;
    return std::nullopt;
}

// One encode of the whole clip at one squeeze level.
std::optional<std::vector<uint8_t>> EncodeOnce(size_t count, const GifEncoder::FrameSource& source,
                                               const GifEncoderSettings& s, const Squeeze& q,
                                               int width, int height, int threads,
                                               GifEncodeStats& stats) {
    auto usable = [&](const std::shared_ptr<const GifFrame>& f) {
        return f && f->width == width && f->height == height && f->valid();
    };
    // With a frame stride, only every stride-th frame is stored; the others' time goes to it.
    const size_t stride = static_cast<size_t>(std::max(q.frameStride, 1));
    std::vector<CodedFrame> coded(count);
    std::atomic<bool> failed{false};
    // Workers take chunks of consecutive frames, so each fetches the frame before a chunk once.
    const size_t chunk = 4;
    const int chunks = static_cast<int>((count + chunk - 1) / chunk);
    ParallelFor(chunks, threads, [&](int c) {
        // libimagequant parallelises with OpenMP; frames are already spread over threads.
        omp_set_num_threads(1);
        LzwCoder lzw;
        const size_t begin = static_cast<size_t>(c) * chunk;
        const size_t end = std::min(count, begin + chunk);
        std::shared_ptr<const GifFrame> prev;
        // The frame shown before the chunk: the last usable stored frame before it.
        for (size_t i = begin; i-- > 0;) {
            if (i % stride != 0 && i + 1 != count) continue;
            auto f = Fetch(source, i);
            if (usable(f)) {
                prev = std::move(f);
                break;
            }
        }
        for (size_t i = begin; i < end && !failed; ++i) {
            // The last frame is always stored, so the clip ends on its own picture.
            if (i % stride != 0 && i + 1 != count) {
                coded[i].usable = true;
                continue;
            }
            auto f = Fetch(source, i);
            if (!usable(f)) continue;
            coded[i].usable = true;
            if (!CodeFrame(*f, prev.get(), q, s, lzw, coded[i])) failed = true;
            prev = std::move(f);
        }
    });
    if (failed) return Fail(stats, "GIF writer error");

    std::vector<uint8_t> out;
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    PutU16(out, static_cast<unsigned>(width));
    PutU16(out, static_cast<unsigned>(height));
    out.push_back(0x70);  // no global colour table, 8 bits of colour resolution
    out.push_back(0);     // background index
    out.push_back(0);     // square pixels
    if (s.loop) {
        const uint8_t app[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                               '2',  '.',  '0', 3,   1,   0,   0,   0};
        out.insert(out.end(), std::begin(app), std::end(app));
    }
    // Delays: a frame keeps the time of the frames merged into it (unchanged ones after it)
    // and of left-out ones before it, so the clip plays as long as it was recorded.
    size_t frames = 0, leftOut = 0;
    size_t pendingDelay = 0;          // time of left-out frames, for the next stored frame
    size_t lastGce = std::string::npos;  // offset of the last written frame's delay field
    size_t lastDelay = 0;
    auto setLastDelay = [&](size_t d) {
        lastDelay = std::min<size_t>(d, 65535);
        out[lastGce] = static_cast<uint8_t>(lastDelay & 0xFF);
        out[lastGce + 1] = static_cast<uint8_t>(lastDelay >> 8);
    };
    for (size_t i = 0; i < count; ++i) {
        const size_t delay = GifEncoder::DelayCentiseconds(i, s.framesPerSecond);
        CodedFrame& cf = coded[i];
        if (!cf.usable) {
            ++leftOut;
            pendingDelay += delay;
            continue;
        }
        ++frames;
        if (!cf.hasImage && lastGce != std::string::npos) {
            setLastDelay(lastDelay + delay + pendingDelay);
            pendingDelay = 0;
            continue;
        }
        if (!cf.hasImage) {  // merged, with no stored frame before it yet
            pendingDelay += delay;
            continue;
        }
        out.insert(out.end(), {0x21, 0xF9, 4});
        // Disposal 1 (leave in place); the transparent flag when the frame has that entry.
        out.push_back(static_cast<uint8_t>((1 << 2) | (cf.transparent >= 0 ? 1 : 0)));
        lastGce = out.size();
        PutU16(out, 0);
        setLastDelay(delay + pendingDelay);
        pendingDelay = 0;
        out.push_back(static_cast<uint8_t>(std::max(cf.transparent, 0)));
        out.push_back(0);
        out.insert(out.end(), cf.image.begin(), cf.image.end());
        std::vector<uint8_t>().swap(cf.image);
    }
    if (lastGce == std::string::npos) return Fail(stats, "no usable frames");
    if (pendingDelay > 0) setLastDelay(lastDelay + pendingDelay);
    out.push_back(0x3B);  // trailer
    stats.frames = frames;
    stats.leftOut = leftOut;
    return out;
}

}  // namespace

GifEncoder::GifEncoder(GifEncoderSettings settings) : m_settings(settings) {}

uint16_t GifEncoder::DelayCentiseconds(size_t index, double fps) {
    if (!(fps > 0)) fps = 15.0;
    const double step = 100.0 / fps;
    const double a = std::round(static_cast<double>(index) * step);
    const double b = std::round(static_cast<double>(index + 1) * step);
    return static_cast<uint16_t>(std::clamp(b - a, 1.0, 65535.0));
}

std::optional<std::vector<uint8_t>> GifEncoder::Encode(
    const std::vector<std::shared_ptr<const GifFrame>>& frames, GifEncodeStats* stats) const {
    return Encode(
        frames.size(), [&frames](size_t i) { return frames[i]; }, stats);
}

std::optional<std::vector<uint8_t>> GifEncoder::Encode(size_t count, const FrameSource& source,
                                                       GifEncodeStats* statsOut) const {
    GifEncodeStats local;
    GifEncodeStats& stats = statsOut ? *statsOut : local;
    stats = {};
    const int threads = ThreadCount(m_settings.threads);

    // The clip's size is the first usable frame's.
    int width = 0, height = 0;
    for (size_t i = 0; i < count && width == 0; ++i) {
        auto f = Fetch(source, i);
        if (f && f->valid() && f->width <= 65535 && f->height <= 65535) {
            width = f->width;
            height = f->height;
        }
    }
    if (width == 0) return Fail(stats, "no usable frames");

    // Over the budget, each further attempt squeezes harder; the last level merges frames
    // until the clip is a handful of pictures, so it always ends within the budget.
    constexpr int kLastLevel = 12;
    std::optional<std::vector<uint8_t>> best;
    for (int level = 0; level <= kLastLevel; ++level) {
        GifEncodeStats attempt;
        auto bytes = EncodeOnce(count, source, m_settings, SqueezeForLevel(m_settings, level),
                                width, height, threads, attempt);
        attempt.attempts = level + 1;
        if (!bytes) {
            stats = attempt;
            return std::nullopt;
        }
        const bool fits = m_settings.maxBytes == 0 || bytes->size() <= m_settings.maxBytes;
        if (!best || bytes->size() < best->size()) {
            best = std::move(bytes);
            stats = attempt;
        }
        stats.attempts = level + 1;
        stats.withinBudget = fits;
        if (fits) break;
    }
    return best;
}

bool GifEncoder::EncodeToFile(const std::string& path, size_t count, const FrameSource& source,
                              GifEncodeStats* statsOut) const {
    GifEncodeStats local;
    GifEncodeStats& stats = statsOut ? *statsOut : local;
    auto bytes = Encode(count, source, &stats);
    if (stats.leftOut > 0)
        Debug::Log("Gif encode: left out " + std::to_string(stats.leftOut) +
                   " frames that were missing or of another size");
    if (!bytes) {
        Debug::Log("Gif encode failed: " + stats.error);
        return false;
    }
    if (!stats.withinBudget)
        Debug::Log("Gif encode: " + std::to_string(bytes->size()) + " bytes, over the budget of " +
                   std::to_string(m_settings.maxBytes));
    if (!Files::WriteAtomic(path, bytes->data(), bytes->size())) {
        stats.error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine

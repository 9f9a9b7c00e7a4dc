#include "engine/gif/GifEncoder.h"

#ifdef _OPENMP
#include <omp.h>
#endif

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
#include "engine/platform/Platform.h"

namespace engine {
namespace {

int ThreadCount(int wanted) {
    if constexpr (!platform::kHasThreads) return 1;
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
    const int extra = platform::kHasThreads ? std::min(threads, n) - 1 : 0;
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
    // Bytes a unit of squared error is worth when a frame chooses between its own palette and
    // the clip's; 1 and more: always its own (the clip's is not made).
    double bytesPerError = 1.0;
};

Squeeze SqueezeForLevel(const GifEncoderSettings& s, int level) {
    Squeeze q;
    q.maxColors = std::clamp(s.maxColors, 2, 255);
    q.quality = std::clamp(s.quality, 1, 100);
    // Each level costs a little more of the picture. First the frames trade their own
    // palettes for the clip's where that saves bytes (a frame's own table is 768 of them),
    // then the palette target goes down, then lossy runs with fewer colours, then frames.
    static constexpr double kBytesPerError[] = {1, 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    static constexpr int kQuality[] = {100, 100, 100, 95, 90, 85, 80, 75, 70, 65, 60, 50};
    static constexpr int kTolerance[] = {0, 0, 0, 0, 0, 0, 0, 48, 108, 192, 300, 432};
    static constexpr int kColours[] = {255, 255, 255, 255, 255, 255, 255, 192, 128, 96, 64, 48};
    const int l = std::clamp(level, 0, 11);
    q.bytesPerError = kBytesPerError[l];
    q.lossyTolerance = kTolerance[l];
    q.maxColors = std::min(q.maxColors, kColours[l]);
    q.quality = std::min(q.quality, kQuality[l]);
    if (level >= 9) q.frameStride = 1 << std::min(level - 8, 5);
    return q;
}

// One frame as stored: a descriptor with its own palette and the coded picture. Frames with
// nothing changed hold no image; their time goes to the frame before.
struct CodedFrame {
    bool usable = false;   // a frame of the clip's size
    bool hasImage = false;
    int transparent = -1;  // palette index shown as "keep what was there", or -1
    bool global = false;   // coded with the clip's palette (no palette of its own)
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

struct ClipPalette {
    int count = 0;
    std::array<uint8_t, 256 * 3> rgb{};
    static constexpr int kTransparent = 255;
};

class NearestColour {
  public:
    explicit NearestColour(const ClipPalette& p) : m_p(p), m_cell(64 * 64 * 64, kUnset) {}
    uint8_t operator()(int r, int g, int b) {
        const size_t key = (static_cast<size_t>(r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
        uint8_t& c = m_cell[key];
        if (c != kUnset) return c;
        int best = 0, bestD = 1 << 30;
        for (int i = 0; i < m_p.count; ++i) {
            const int dr = r - m_p.rgb[i * 3], dg = g - m_p.rgb[i * 3 + 1],
                      db = b - m_p.rgb[i * 3 + 2];
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        c = static_cast<uint8_t>(best);
        return c;
    }

  private:
    static constexpr uint8_t kUnset = 255;
    const ClipPalette& m_p;
    std::vector<uint8_t> m_cell;
};

double RemapToClipPalette(const std::vector<uint8_t>& rect, int rw, int rh, const ClipPalette& p,
                          float dither, NearestColour& nearest, std::vector<uint8_t>& idx) {
    std::vector<float> errCur(static_cast<size_t>(rw + 2) * 3, 0.0f), errNext(errCur.size(), 0.0f);
    double sse = 0;
    for (int y = 0; y < rh; ++y) {
        std::fill(errNext.begin(), errNext.end(), 0.0f);
        for (int x = 0; x < rw; ++x) {
            const size_t k = static_cast<size_t>(y) * rw + x;
            const uint8_t* px = &rect[k * 4];
            float* e = &errCur[static_cast<size_t>(x + 1) * 3];
            if (px[3] == 0) {
                idx[k] = ClipPalette::kTransparent;
                continue;
            }
            int want[3];
            for (int c = 0; c < 3; ++c)
                want[c] = std::clamp(static_cast<int>(std::lround(px[c] + e[c] * dither)), 0, 255);
            const uint8_t i = nearest(want[0], want[1], want[2]);
            idx[k] = i;
            for (int c = 0; c < 3; ++c) {
                const int got = p.rgb[i * 3 + c];
                const double d = double(px[c]) - got;
                sse += d * d;
                const float err = std::clamp(static_cast<float>(want[c] - got), -32.0f, 32.0f);
                e[3 + c] += err * (7.0f / 16.0f);
                errNext[static_cast<size_t>(x) * 3 + c] += err * (3.0f / 16.0f);
                errNext[static_cast<size_t>(x + 1) * 3 + c] += err * (5.0f / 16.0f);
                errNext[static_cast<size_t>(x + 2) * 3 + c] += err * (1.0f / 16.0f);
            }
        }
        std::swap(errCur, errNext);
    }
    return sse;
}

// Encodes `f` as a change over `prev` (null for the first frame: the whole picture).
bool CodeFrame(const GifFrame& f, const GifFrame* prev, const Squeeze& q,
               const GifEncoderSettings& s, const ClipPalette* clip, NearestColour* nearest,
               LzwCoder& lzw, CodedFrame& out) {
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

    // A coding of the rectangle: indices into a palette, then (lossy runs and) LZW.
    struct Candidate {
        std::vector<uint8_t> idx;
        std::array<uint8_t, 256 * 3> rgb{};
        int count = 0;
        int transparent = -1;
        bool global = false;
        double sse = 0;  // squared error over the changed pixels
        std::vector<uint8_t> image;
    };
    auto finish = [&](Candidate& c) {
        if (q.lossyTolerance > 0) {
            // Lossy runs: a changed pixel takes its left neighbour's index when that colour is
            // close enough to its own, which lengthens the runs LZW codes cheaply. The distance
            // is to the source pixel, so the error stays bounded and never creeps along a run.
            for (int y = 0; y < rh; ++y) {
                uint8_t* row = &c.idx[static_cast<size_t>(y) * rw];
                const uint8_t* src = &rect[static_cast<size_t>(y) * rw * 4];
                for (int x = 1; x < rw; ++x) {
                    if (src[x * 4 + 3] == 0 || row[x] == row[x - 1]) continue;
                    const int left = row[x - 1];
                    if (left == c.transparent) continue;
                    const int dr = src[x * 4] - c.rgb[left * 3];
                    const int dg = src[x * 4 + 1] - c.rgb[left * 3 + 1];
                    const int db = src[x * 4 + 2] - c.rgb[left * 3 + 2];
                    if (dr * dr + dg * dg + db * db <= q.lossyTolerance)
                        row[x] = static_cast<uint8_t>(left);
                }
            }
        }
        c.sse = 0;
        for (size_t k = 0; k < n; ++k) {
            if (rect[k * 4 + 3] == 0) continue;
            for (int ch = 0; ch < 3; ++ch) {
                const double d = double(rect[k * 4 + ch]) - c.rgb[c.idx[k] * 3 + ch];
                c.sse += d * d;
            }
        }
        int bits = 1;
        while ((1 << bits) < c.count) ++bits;
        std::vector<uint8_t>& b = c.image;
        b.push_back(0x2C);  // image descriptor
        PutU16(b, static_cast<unsigned>(x0));
        PutU16(b, static_cast<unsigned>(y0));
        PutU16(b, static_cast<unsigned>(rw));
        PutU16(b, static_cast<unsigned>(rh));
        if (c.global) {
            b.push_back(0);  // the clip's colour table
        } else {
            b.push_back(static_cast<uint8_t>(0x80 | (bits - 1)));  // a colour table follows
            for (int i = 0; i < (1 << bits); ++i) {
                if (i < c.count)
                    b.insert(b.end(), c.rgb.begin() + i * 3, c.rgb.begin() + i * 3 + 3);
                else
                    b.insert(b.end(), 3, 0);
            }
        }
        lzw.Encode(c.idx.data(), n, std::max(2, bits), b);
    };

    // The clip's palette: no table of its own to store, and what stays still never changes.
    std::optional<Candidate> shared;
    if (clip && nearest) {
        Candidate& c = shared.emplace();
        c.idx.resize(n);
        RemapToClipPalette(rect, rw, rh, *clip, std::clamp(s.dither, 0.0f, 1.0f), *nearest,
                           c.idx);
        c.rgb = clip->rgb;
        c.count = 256;
        c.transparent = anyKept ? ClipPalette::kTransparent : -1;
        c.global = true;
        finish(c);
    }

    // A palette of the frame's own, for the colours it changes.
    Candidate own;
    {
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
        own.idx.resize(n);
        if (liq_write_remapped_image(z.result, z.image, own.idx.data(), own.idx.size()) != LIQ_OK)
            return false;
        const liq_palette* pal = liq_get_palette(z.result);
        own.count = static_cast<int>(std::min<unsigned>(pal->count, 256));
        if (own.count == 0) return false;
        for (int i = 0; i < own.count; ++i) {
            own.rgb[i * 3] = pal->entries[i].r;
            own.rgb[i * 3 + 1] = pal->entries[i].g;
            own.rgb[i * 3 + 2] = pal->entries[i].b;
        }
        // The transparent entry is the one the kept pixels map to (the palette may list
        // other unused entries with no opacity).
        if (anyKept)
            for (size_t k = 0; k < n; ++k)
                if (rect[k * 4 + 3] == 0) {
                    own.transparent = own.idx[k];
                    break;
                }
        finish(own);
    }

    // The cheaper of the two, counting error as bytes at the squeeze's exchange rate.
    Candidate* pick = &own;
    if (shared) {
        const double costShared = shared->image.size() + q.bytesPerError * shared->sse;
        const double costOwn = own.image.size() + q.bytesPerError * own.sse;
        if (costShared <= costOwn) pick = &*shared;
    }
    out.image = std::move(pick->image);
    out.transparent = pick->transparent;
    out.global = pick->global;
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

std::optional<ClipPalette> MakeClipPalette(size_t count, const GifEncoder::FrameSource& source,
                                           const Squeeze& q, const GifEncoderSettings& s,
                                           const std::function<bool(const GifFrame*)>& usable) {
    liq_attr* attr = liq_attr_create();
    if (!attr) return std::nullopt;
    liq_histogram* hist = liq_histogram_create(attr);
    liq_result* result = nullptr;
    std::optional<ClipPalette> palette;
    const size_t step = std::max<size_t>(1, (count + 23) / 24);
    bool any = false;
    if (hist) {
        liq_set_max_colors(attr, std::clamp(q.maxColors, 2, 255));
        liq_set_speed(attr, std::clamp(s.quantizerSpeed, 1, 10));
        liq_set_quality(attr, 0, q.quality);
        for (size_t i = 0; i < count; i += step) {
            auto f = Fetch(source, i);
            if (!f || !usable(f.get())) continue;
            liq_image* img = liq_image_create_rgba(attr, f->rgba.data(), f->width, f->height, 0);
            if (!img) continue;
            any |= liq_histogram_add_image(hist, attr, img) == LIQ_OK;
            liq_image_destroy(img);
        }
        if (any && liq_histogram_quantize(hist, attr, &result) == LIQ_OK && result) {
            const liq_palette* pal = liq_get_palette(result);
            ClipPalette p;
            p.count = static_cast<int>(std::min<unsigned>(pal->count, 255));
            for (int i = 0; i < p.count; ++i) {
                p.rgb[i * 3] = pal->entries[i].r;
                p.rgb[i * 3 + 1] = pal->entries[i].g;
                p.rgb[i * 3 + 2] = pal->entries[i].b;
            }
            if (p.count > 0) palette = p;
        }
    }
    if (result) liq_result_destroy(result);
    if (hist) liq_histogram_destroy(hist);
    liq_attr_destroy(attr);
    return palette;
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
    std::optional<ClipPalette> clip;
    // Wanted only once frames may trade quality for bytes.
    if (count > 1 && q.bytesPerError < 1)
        clip = MakeClipPalette(count, source, q, s, [&](const GifFrame* f) {
            return f->width == width && f->height == height && f->valid();
        });
    // Workers take chunks of consecutive frames, so each fetches the frame before a chunk once.
    const size_t chunk = 4;
    const int chunks = static_cast<int>((count + chunk - 1) / chunk);
    ParallelFor(chunks, threads, [&](int c) {
        // libimagequant parallelises with OpenMP; frames are already spread over threads.
#ifdef _OPENMP
        omp_set_num_threads(1);
#endif
        LzwCoder lzw;
        std::unique_ptr<NearestColour> nearest;
        if (clip) nearest = std::make_unique<NearestColour>(*clip);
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
            if (!CodeFrame(*f, prev.get(), q, s, clip ? &*clip : nullptr, nearest.get(), lzw,
                           coded[i]))
                failed = true;
            prev = std::move(f);
        }
    });
    if (failed) return Fail(stats, "GIF writer error");

    std::vector<uint8_t> out;
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    PutU16(out, static_cast<unsigned>(width));
    PutU16(out, static_cast<unsigned>(height));
    out.push_back(clip ? 0xF7 : 0x70);
    out.push_back(0);
    out.push_back(0);
    if (clip) out.insert(out.end(), clip->rgb.begin(), clip->rgb.end());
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
    constexpr int kLastLevel = 14;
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

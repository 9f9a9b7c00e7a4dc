#include "engine/gif/GifEncoder.h"

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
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

// GIF's LZW: a code table of up to 4096 strings, cleared when full. The table is an open
// addressed hash of (string code, next index) -> child code with twice as many slots as codes,
// small enough to stay in the cache (a direct 4096 x 256 array misses it on nearly every pixel
// of a busy frame), and for the lossy search each code's children as a list (first child, next
// sibling).
class LzwCoder {
  public:
    LzwCoder()
        : m_key(kSlots, kEmpty),
          m_code(kSlots, 0),
          m_first(4096, 0),
          m_sibling(4096, 0),
          m_suffix(4096, 0) {}

    /// What a lossy coding may change: a changed pixel may take another index when that
    /// colour is within `tolerance` (squared RGB distance, over the error of the index it
    /// has) of the pixel's own colour, so that it extends the string being matched.
    struct Lossy {
        const uint8_t* rgba = nullptr;     // the pixels, alpha 0 = kept (never changed)
        const uint8_t* palette = nullptr;  // RGB triplets of the indices
        int transparent = -1;              // the index of kept pixels (never taken or given)
        int tolerance = 0;
    };

    /// Writes the minimum code size byte and the coded `n` indices of `minCodeSize` bits.
    /// With `lossy`, indices it changes are written back into `idx`.
    void Encode(uint8_t* idx, size_t n, int minCodeSize, std::vector<uint8_t>& out,
                const Lossy* lossy = nullptr) {
        if (lossy && (lossy->tolerance <= 0 || !lossy->rgba || !lossy->palette)) lossy = nullptr;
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
            const uint32_t key = (cur << 8) | c;
            size_t slot = Slot(key);
            while (m_key[slot] != kEmpty && m_key[slot] != key) slot = (slot + 1) & (kSlots - 1);
            if (m_key[slot] == key) {
                cur = m_code[slot];
                continue;
            }
            if (lossy && c != lossy->transparent && lossy->rgba[i * 4 + 3] != 0) {
                // Among the strings that continue this one, the one whose colour is closest
                // to the pixel, within the tolerance of its index's error; and only colours
                // near the index's own, so a dithered index (off on purpose, its neighbours
                // making up for it) is never traded for a far nearer one.
                const uint8_t* px = &lossy->rgba[i * 4];
                const uint8_t* given = lossy->palette + c * 3;
                const int near = lossy->tolerance * kNearFactor;
                int best = -1, bestD = Distance(px, given) + lossy->tolerance + 1;
                for (unsigned k = m_first[cur]; k != 0; k = m_sibling[k]) {
                    const int j = m_suffix[k];
                    if (j == lossy->transparent) continue;
                    const uint8_t* rgb = lossy->palette + j * 3;
                    if (Distance(given, rgb) > near) continue;
                    const int d = Distance(px, rgb);
                    if (d < bestD) {
                        bestD = d;
                        best = static_cast<int>(k);
                    }
                }
                if (best >= 0) {
                    idx[i] = m_suffix[best];
                    cur = static_cast<unsigned>(best);
                    continue;
                }
            }
            w.Put(cur, codeSize);
            m_key[slot] = key;
            m_code[slot] = static_cast<uint16_t>(next);
            m_suffix[next] = c;
            m_sibling[next] = m_first[cur];
            m_first[cur] = static_cast<uint16_t>(next);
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
    static constexpr int kNearFactor = 64;
    static int Distance(const uint8_t* a, const uint8_t* b) {
        const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
        return dr * dr + dg * dg + db * db;
    }
    static constexpr size_t kSlots = 8192;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static size_t Slot(uint32_t key) { return (key * 2654435761u) >> 19; }
    void Reset() {
        std::fill(m_key.begin(), m_key.end(), kEmpty);
        std::fill(m_first.begin(), m_first.end(), 0);
    }
    std::vector<uint32_t> m_key;
    std::vector<uint16_t> m_code;
    std::vector<uint16_t> m_first, m_sibling;
    std::vector<uint8_t> m_suffix;
};

// How hard one encode squeezes the clip; level 0 is the settings as given.
struct Squeeze {
    int maxColors = 255;
    int quality = 100;
    int lossyTolerance = 0;  // squared RGB distance a pixel may move to join its run
    // Squared RGB distance by which what already shows may be worse than a changed pixel's
    // new colour and still be left in place.
    int keepTolerance = 0;
    int frameStride = 1;  // 2: every other frame merged into the next one
    // Bytes a unit of squared error is worth when a frame chooses between its own palette and
    // the clip's; 1 and more: always its own (the clip's is not made).
    double bytesPerError = 1.0;
    bool clipPalette = false;  // also try one palette made for the whole clip
};

// The squeeze ladder. Each step gives up a little more of the picture for bytes: first what
// already shows nearly as well is left in place and runs take nearly equal colours; then
// frames trade their own palettes for the clip's (no table to store) at a rising exchange
// rate of bytes for error, with growing tolerances; then fewer colours; last, merged frames.
// `ratio` is the size a step typically comes to against the first (on game recordings: a
// catching game and a side-scrolling runner, which differ most in the lower steps), for the
// budget search to guess which step fits.
struct SqueezeStep {
    double bytesPerError;  // 1: frames keep their own palettes (no clip palette is made)
    int keep;              // the keep tolerance
    int lossy;             // the lossy run tolerance
    int colours;
    double ratio;
};
constexpr SqueezeStep kLadder[] = {
    {1, 8, 12, 255, 1.0},          {1, 16, 16, 255, 0.975},       {0.03, 16, 16, 255, 0.964},
    {0.02, 16, 16, 255, 0.947},    {0.015, 16, 16, 255, 0.913},   {0.01, 8, 8, 255, 0.871},
    {0.01, 32, 32, 255, 0.831},    {0.003, 8, 8, 255, 0.796},     {0.003, 16, 16, 255, 0.782},
    {0.003, 32, 32, 255, 0.762},   {0.003, 64, 64, 255, 0.727},   {0.003, 128, 128, 255, 0.686},
    {0.003, 128, 128, 128, 0.631}, {0.003, 200, 200, 128, 0.614}, {0.003, 300, 300, 128, 0.587},
    {0.003, 450, 450, 128, 0.564}, {0.003, 450, 450, 96, 0.556},  {0.003, 600, 600, 64, 0.540},
    {0.003, 600, 600, 48, 0.512},  {0.003, 600, 600, 32, 0.491},  {0.003, 900, 900, 16, 0.411},
};
constexpr int kLadderSteps = static_cast<int>(sizeof(kLadder) / sizeof(kLadder[0]));
// After the ladder, frames are merged: every 2nd, 4th, ... up to every 32nd frame is stored.
constexpr int kMergeSteps = 5;
constexpr int kLastLevel = kLadderSteps + kMergeSteps - 1;

Squeeze SqueezeForLevel(const GifEncoderSettings& s, int level) {
    Squeeze q;
    const int l = std::clamp(level, 0, kLastLevel);
    const SqueezeStep& step = kLadder[std::min(l, kLadderSteps - 1)];
    q.maxColors = std::min(std::clamp(s.maxColors, 2, 255), step.colours);
    q.quality = std::clamp(s.quality, 1, 100);
    q.bytesPerError = step.bytesPerError;
    q.clipPalette = step.bytesPerError < 1;
    q.keepTolerance = step.keep;
    q.lossyTolerance = step.lossy;
    if (l >= kLadderSteps) q.frameStride = 1 << (l - kLadderSteps + 1);
    return q;
}

// The size a level typically comes to against level 0.
double LevelRatio(int level) {
    const int l = std::clamp(level, 0, kLastLevel);
    if (l < kLadderSteps) return kLadder[l].ratio;
    return kLadder[kLadderSteps - 1].ratio * std::pow(0.58, l - kLadderSteps + 1);
}

// One frame as stored: a descriptor with its own palette and the coded picture. Frames with
// nothing changed hold no image; their time goes to the frame before.
struct CodedFrame {
    bool usable = false;  // a frame of the clip's size
    bool hasImage = false;
    int transparent = -1;        // palette index shown as "keep what was there", or -1
    bool global = false;         // coded with the clip's palette (no palette of its own)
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

// The nearest entry of a palette (squared RGB distance), found exactly: the usable entries
// sorted by green are searched outward from the wanted green until the green difference alone
// is past the best distance found, which starts as that of the colour picked last (neighbouring
// pixels are alike, so the bound is tight from the start).
class NearestInPalette {
  public:
    NearestInPalette(const uint8_t* rgb, int count, int skip) {
        for (int i = 0; i < std::min(count, 256); ++i)
            if (i != skip)
                m_entries[m_count++] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2],
                                        static_cast<uint8_t>(i)};
        std::sort(m_entries.begin(), m_entries.begin() + m_count,
                  [](const Entry& a, const Entry& b) {
                      return a.g != b.g ? a.g < b.g : a.index < b.index;
                  });
        int k = 0;
        for (int v = 0; v < 256; ++v) {
            while (k < m_count && m_entries[k].g < v) ++k;
            m_fromGreen[v] = static_cast<uint16_t>(k);
        }
    }
    bool empty() const { return m_count == 0; }
    uint8_t operator()(int r, int g, int b) {
        int best = m_last;
        int bestD = DistanceTo(m_entries[best], r, g, b);
        const int start = m_fromGreen[g];
        for (int j = start; j < m_count; ++j) {
            const int dg = m_entries[j].g - g;
            if (dg * dg >= bestD) break;
            const int d = DistanceTo(m_entries[j], r, g, b);
            if (d < bestD) {
                bestD = d;
                best = j;
            }
        }
        for (int j = start - 1; j >= 0; --j) {
            const int dg = g - m_entries[j].g;
            if (dg * dg >= bestD) break;
            const int d = DistanceTo(m_entries[j], r, g, b);
            if (d < bestD) {
                bestD = d;
                best = j;
            }
        }
        m_last = best;
        return m_entries[best].index;
    }

  private:
    struct Entry {
        uint8_t r = 0, g = 0, b = 0, index = 0;
    };
    static int DistanceTo(const Entry& e, int r, int g, int b) {
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        return dr * dr + dg * dg + db * db;
    }
    std::array<Entry, 256> m_entries{};
    int m_count = 0;
    std::array<uint16_t, 256> m_fromGreen{};
    int m_last = 0;
};

// Floyd-Steinberg over the changed pixels of a rectangle onto a palette of RGB triplets, the
// nearest entry picked by `nearest` (the kept pixels take the `transparent` entry and neither
// take nor pass on error).
template <class Nearest>
void Diffuse(const std::vector<uint8_t>& rect, int rw, int rh, const uint8_t* rgb,
             uint8_t transparent, float dither, Nearest& nearest, std::vector<uint8_t>& idx) {
    const size_t row = static_cast<size_t>(rw + 2) * 3;
    std::vector<float> err(row * 2, 0.0f);  // this row's error and the next one's
    float* errCur = err.data();
    float* errNext = err.data() + row;
    for (int y = 0; y < rh; ++y) {
        std::fill(errNext, errNext + row, 0.0f);
        for (int x = 0; x < rw; ++x) {
            const size_t k = static_cast<size_t>(y) * rw + x;
            const uint8_t* px = &rect[k * 4];
            float* e = &errCur[static_cast<size_t>(x + 1) * 3];
            if (px[3] == 0) {
                idx[k] = transparent;
                continue;
            }
            int want[3];
            for (int c = 0; c < 3; ++c)
                want[c] = std::clamp(static_cast<int>(std::lround(px[c] + e[c] * dither)), 0, 255);
            const uint8_t i = nearest(want[0], want[1], want[2]);
            idx[k] = i;
            for (int c = 0; c < 3; ++c) {
                const float d =
                    std::clamp(static_cast<float>(want[c] - rgb[i * 3 + c]), -32.0f, 32.0f);
                e[3 + c] += d * (7.0f / 16.0f);
                errNext[static_cast<size_t>(x) * 3 + c] += d * (3.0f / 16.0f);
                errNext[static_cast<size_t>(x + 1) * 3 + c] += d * (5.0f / 16.0f);
                errNext[static_cast<size_t>(x + 2) * 3 + c] += d * (1.0f / 16.0f);
            }
        }
        std::swap(errCur, errNext);
    }
}

void RemapToClipPalette(const std::vector<uint8_t>& rect, int rw, int rh, const ClipPalette& p,
                        float dither, NearestColour& nearest, std::vector<uint8_t>& idx) {
    Diffuse(rect, rw, rh, p.rgb.data(), ClipPalette::kTransparent, dither, nearest, idx);
}

// A coding of a changed rectangle: indices into a palette.
struct Candidate {
    std::vector<uint8_t> idx;
    std::array<uint8_t, 256 * 3> rgb{};
    int count = 0;
    int transparent = -1;  // the index of kept pixels, or -1 when the palette has none
    bool global = false;   // the clip's palette
};

// A frame's change over the frame stored before it, quantized on a worker: the rectangle
// around the pixels that changed (those that did not are fully transparent) and its codings.
struct PreparedFrame {
    bool changed = false;  // false: nothing changed (or the frame is not stored)
    bool first = false;    // the first stored frame: the whole picture, nothing to keep
    int x0 = 0, y0 = 0, rw = 0, rh = 0;
    std::vector<uint8_t> rect;    // RGBA over the rectangle, alpha 0 = unchanged
    std::vector<uint8_t> before;  // RGB of the frame before over the rectangle (none first)
    int width = 0, height = 0;    // the frame's size
    size_t kept = 0;              // pixels of the rectangle that did not change
    size_t drawnPixels = 0;       // ... and those that did
    std::vector<Candidate> candidates;
};

int Distance(const uint8_t* a, const uint8_t* b) {
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

// The frames' own palettes and indices, kept from one encode of the clip to the next: they
// depend only on the frame, the ones stored before it in its chunk and the palette's colour
// count, and they are the costly part. One set is kept for each colour count and frame stride
// the search tries (it goes back and forth between them), up to a limit of bytes in all.
struct OwnCodings {
    std::map<std::pair<int, size_t>, std::vector<Candidate>> sets;
    std::vector<Candidate>* frames = nullptr;  // the set in use: by frame index, count 0 = none
    std::atomic<size_t> bytes{0};
    static constexpr size_t kLimit = size_t(256) << 20;
    std::atomic<int> searches{0};  // palette searches made for them (libimagequant's)

    /// Readies the store for an encode: the set for these, empty when new.
    void Use(size_t count, int colours, size_t frameStride) {
        std::vector<Candidate>& set = sets[{colours, frameStride}];
        if (set.size() != count) std::vector<Candidate>(count).swap(set);
        frames = &set;
    }
};

// Finds what `f` changes over `prev` (null for the first frame: the whole picture): the
// rectangle around it and its pixels, and with `compare` what the frame before shows there.
// Leaves `out.changed` false when nothing changed.
void FindChange(const GifFrame& f, const GifFrame* prev, bool compare, PreparedFrame& out) {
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
            // Only colour counts: a row that differs in alpha alone (screens need not be
            // opaque) has no changed pixel.
            int first = 0;
            while (first < w && SamePixel(a + first * 4, b + first * 4)) ++first;
            if (first == w) continue;
            int last = w - 1;
            while (SamePixel(a + last * 4, b + last * 4)) --last;
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            y0 = std::min(y0, y);
            y1 = y;
        }
        if (x1 < 0) return;  // nothing changed
    }
    const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;
    const size_t n = static_cast<size_t>(rw) * rh;
    out.changed = true;
    out.first = prev == nullptr;
    out.x0 = x0;
    out.y0 = y0;
    out.rw = rw;
    out.rh = rh;

    // Pixels that did not change are fully transparent, which libimagequant maps to one
    // transparent entry and leaves out of the error diffusion.
    std::vector<uint8_t>& rect = out.rect;
    rect.assign(n * 4, 0);
    // The frame before stands in for the screen when codings are compared.
    compare = compare && prev;
    if (compare) out.before.resize(n * 3);
    for (int y = 0; y < rh; ++y) {
        const uint8_t* src = &f.rgba[(static_cast<size_t>(y + y0) * w + x0) * 4];
        const uint8_t* old =
            prev ? &prev->rgba[(static_cast<size_t>(y + y0) * w + x0) * 4] : nullptr;
        uint8_t* d = &rect[static_cast<size_t>(y) * rw * 4];
        for (int x = 0; x < rw; ++x, src += 4, d += 4) {
            if (compare)
                std::memcpy(&out.before[(static_cast<size_t>(y) * rw + x) * 3], old + x * 4, 3);
            if (old && SamePixel(src, old + x * 4)) {
                ++out.kept;
            } else {
                d[0] = src[0];
                d[1] = src[1];
                d[2] = src[2];
                d[3] = 255;
            }
        }
    }
    out.drawnPixels = n - out.kept;
}

// A pixel this far from its nearest colour (squared RGB distance) is a colour the palette
// lacks; a frame with more than this share of such pixels is not fitted by another's palette.
constexpr int kFarFromPalette = 24 * 24;
constexpr double kFarShareAllowed = 0.005;

// Quantizes the changed pixels of `group` (frames in order, each changed) with one palette,
// searched for the first of them: frames alike in character share the search's cost. The
// first frame is remapped to it by libimagequant, which refines the palette for that frame;
// the others take the refined palette, unless it does not fit one of them, which then leads a
// group of its own with the frames after it. A group of one is a frame with a palette made
// for it alone.
bool QuantizeGroup(const std::vector<PreparedFrame*>& group, int colours, const Squeeze& q,
                   const GifEncoderSettings& s, std::atomic<int>& searches) {
    if (group.empty()) return true;
    ++searches;
    bool anyKept = false;
    for (const PreparedFrame* p : group) anyKept |= p->kept > 0;
    liq_attr* attr = liq_attr_create();
    if (!attr) return false;
    // One slot goes to the transparent entry when some pixel keeps its colour.
    liq_set_max_colors(attr, std::clamp(colours + (anyKept ? 1 : 0), 2, 256));
    // A palette shared by frames that redraw everything is searched a step faster: the
    // search's last refinements show least on such frames (measured on a recording whose every
    // pixel moves: no loss at the size budget).
    const int speed = s.quantizerSpeed + (group.size() > 1 ? 1 : 0);
    liq_set_speed(attr, std::clamp(speed, 1, 10));
    liq_set_quality(attr, 0, q.quality);
    liq_result* result = nullptr;
    PreparedFrame& lead = *group[0];
    liq_image* image = liq_image_create_rgba(attr, lead.rect.data(), lead.rw, lead.rh, 0);
    bool ok = image != nullptr;
    // The first frame may keep no pixel where the others do: the palette then needs the
    // transparent entry all the same, or their kept pixels would take a colour.
    if (ok && anyKept && lead.kept == 0)
        ok = liq_image_add_fixed_color(image, liq_color{0, 0, 0, 0}) == LIQ_OK;
    ok = ok && liq_image_quantize(image, attr, &result) == LIQ_OK && result;
    if (ok) liq_set_dithering_level(result, std::clamp(s.dither, 0.0f, 1.0f));
    // The first frame is remapped by libimagequant, which refines the palette for it and
    // dithers it where that helps; the others take each pixel's nearest colour of that palette,
    // many times faster. Every pixel of theirs is drawn anew anyway (what stays still is kept
    // as it shows), so a dither pattern would not stay put; and without one they come out
    // closer to the picture and smaller.
    const size_t leadPixels = static_cast<size_t>(lead.rw) * lead.rh;
    Candidate first;  // the first frame's coding, its palette the group's
    first.idx.resize(leadPixels);
    ok = ok && liq_write_remapped_image(result, image, first.idx.data(), leadPixels) == LIQ_OK;
    const liq_palette* pal = ok ? liq_get_palette(result) : nullptr;
    first.count = pal ? static_cast<int>(std::min<unsigned>(pal->count, 256)) : 0;
    ok = ok && first.count > 0;
    int transparent = -1;  // an entry with no opacity, which kept pixels take
    for (int i = 0; ok && i < first.count; ++i) {
        first.rgb[i * 3] = pal->entries[i].r;
        first.rgb[i * 3 + 1] = pal->entries[i].g;
        first.rgb[i * 3 + 2] = pal->entries[i].b;
        if (pal->entries[i].a == 0 && transparent < 0) transparent = i;
    }
    // The transparent entry is the one the kept pixels map to (the palette may list other
    // unused entries with no opacity).
    if (ok && lead.kept > 0)
        for (size_t k = 0; k < leadPixels; ++k)
            if (lead.rect[k * 4 + 3] == 0) {
                first.transparent = first.idx[k];
                break;
            }
    if (first.transparent >= 0) transparent = first.transparent;
    std::optional<NearestInPalette> nearest;
    double leadMse = 0;  // the first frame's error over its changed pixels, as remapped
    if (ok && group.size() > 1) {
        double sse = 0;
        for (size_t k = 0; k < leadPixels; ++k)
            if (lead.rect[k * 4 + 3] != 0)
                sse += Distance(&lead.rect[k * 4], &first.rgb[first.idx[k] * 3]);
        leadMse = sse / double(std::max<size_t>(lead.drawnPixels, 1));
        nearest.emplace(first.rgb.data(), first.count, transparent);
        ok = !nearest->empty() && (!anyKept || transparent >= 0);
    }
    for (size_t g = 1; g < group.size() && ok; ++g) {
        PreparedFrame& p = *group[g];
        Candidate& own = p.candidates.emplace_back();
        own.rgb = first.rgb;
        own.count = first.count;
        const size_t n = static_cast<size_t>(p.rw) * p.rh;
        own.idx.resize(n);
        if (p.kept > 0) own.transparent = transparent;
        double sse = 0;
        size_t far = 0;
        for (size_t k = 0; k < n; ++k) {
            const uint8_t* px = &p.rect[k * 4];
            if (px[3] == 0) {
                own.idx[k] = static_cast<uint8_t>(transparent);
                continue;
            }
            own.idx[k] = (*nearest)(px[0], px[1], px[2]);
            const int d = Distance(px, &own.rgb[own.idx[k] * 3]);
            sse += d;
            far += d > kFarFromPalette;
        }
        // A frame the palette does not fit (new colours came in: the picture changed
        // character) leads a group of its own with the frames after it.
        const double mse = sse / double(std::max<size_t>(p.drawnPixels, 1));
        if (mse > std::max(2 * leadMse, leadMse + 16) ||
            double(far) > kFarShareAllowed * double(p.drawnPixels)) {
            p.candidates.pop_back();
            ok = QuantizeGroup(std::vector<PreparedFrame*>(group.begin() + g, group.end()),
                               colours, q, s, searches);
            break;
        }
    }
    if (ok) lead.candidates.push_back(std::move(first));
    if (result) liq_result_destroy(result);
    if (image) liq_image_destroy(image);
    liq_attr_destroy(attr);
    return ok;
}

// A frame that redraws at least this share of the picture shares the palette search with the
// other such frames of its chunk: frames that change nearly everything are alike in character
// (the same scene, moved on a little), the search costs most over so many pixels, and a
// palette searched for each would fit it only slightly better than the first one's refined
// for it.
constexpr double kSharedPaletteFromDrawnShare = 0.5;

// Quantizes a chunk's prepared frames: a palette of their own (shared by the busy ones, see
// above) and, with a clip palette, a coding in that one too. `kept` holds the frames' slots in
// the store of own codings (used when filled, else filled when there is room), or is empty.
bool QuantizeChunk(std::vector<PreparedFrame>& frames, const Squeeze& q,
                   const GifEncoderSettings& s, const ClipPalette* clip, NearestColour* nearest,
                   Candidate* const* kept, std::atomic<size_t>* keptBytes,
                   std::atomic<int>& searches) {
    std::vector<PreparedFrame*> busy;
    std::vector<size_t> busyAt;
    auto keptFor = [&](size_t i) -> Candidate* { return kept ? kept[i] : nullptr; };
    auto fromStore = [&](size_t i) {
        Candidate* k = keptFor(i);
        PreparedFrame& p = frames[i];
        return k && k->count > 0 && k->idx.size() == static_cast<size_t>(p.rw) * p.rh;
    };
    auto store = [&](size_t i) {
        Candidate* k = keptFor(i);
        const size_t n = frames[i].candidates.back().idx.size();
        if (k && keptBytes && keptBytes->fetch_add(n) + n <= OwnCodings::kLimit)
            *k = frames[i].candidates.back();
    };
    // A busy frame's coding depends on the others of its group, so the group is taken from
    // the store only when all of it is there.
    bool busyStored = true;
    for (size_t i = 0; i < frames.size(); ++i) {
        PreparedFrame& p = frames[i];
        if (!p.changed) continue;
        const size_t area = static_cast<size_t>(p.width) * p.height;
        if (double(p.drawnPixels) >= kSharedPaletteFromDrawnShare * double(area)) {
            busy.push_back(&p);
            busyAt.push_back(i);
            busyStored = busyStored && fromStore(i);
            continue;
        }
        if (fromStore(i)) {
            p.candidates.push_back(*keptFor(i));
        } else {
            if (!QuantizeGroup({&p}, q.maxColors, q, s, searches)) return false;
            store(i);
        }
    }
    if (busyStored) {
        for (size_t i : busyAt) frames[i].candidates.push_back(*keptFor(i));
    } else {
        if (!QuantizeGroup(busy, q.maxColors, q, s, searches)) return false;
        for (size_t i : busyAt) store(i);
    }
    // The clip's palette: no table of its own to store, and what stays still never changes.
    if (clip && nearest)
        for (PreparedFrame& p : frames) {
            if (!p.changed) continue;
            Candidate& c = p.candidates.emplace_back();
            c.idx.resize(static_cast<size_t>(p.rw) * p.rh);
            RemapToClipPalette(p.rect, p.rw, p.rh, *clip, std::clamp(s.dither, 0.0f, 1.0f),
                               *nearest, c.idx);
            c.rgb = clip->rgb;
            c.count = 256;
            c.transparent = ClipPalette::kTransparent;
            c.global = true;
        }
    return true;
}

// Writes an image: its descriptor, its colour table (none for the clip's) and the LZW-coded
// indices, which lossy runs may change (`px`: the pixels, alpha 0 where kept).
void WriteImage(const Candidate& c, int x0, int y0, int rw, int rh, std::vector<uint8_t>& idx,
                const uint8_t* px, int lossyTolerance, LzwCoder& lzw, std::vector<uint8_t>& b) {
    int bits = 1;
    while ((1 << bits) < c.count) ++bits;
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
    LzwCoder::Lossy lossy;
    lossy.rgba = px;
    lossy.palette = c.rgb.data();
    lossy.transparent = c.transparent;
    lossy.tolerance = lossyTolerance;
    lzw.Encode(idx.data(), idx.size(), std::max(2, bits), b, &lossy);
}

// Of a prepared frame's codings, keeps the one costing least: its bytes (coded over the
// changed rectangle, with what already shows well enough left in place) plus its error at
// the squeeze's exchange rate.
void PickCoding(PreparedFrame& p, const Squeeze& q, LzwCoder& lzw) {
    if (p.candidates.size() < 2) return;
    size_t pick = 0;
    double best = 0;
    std::vector<uint8_t> idx, bytes;
    for (size_t i = 0; i < p.candidates.size(); ++i) {
        const Candidate& c = p.candidates[i];
        idx = c.idx;
        // What is on screen is taken to be the frame before (it is, but for its own error).
        double sse = 0;
        if (!p.before.empty() && c.transparent >= 0)
            for (size_t k = 0; k < idx.size(); ++k) {
                const uint8_t* px = &p.rect[k * 4];
                if (px[3] == 0) continue;
                const int ds = Distance(&p.before[k * 3], px);
                if (ds <= Distance(&c.rgb[idx[k] * 3], px) + q.keepTolerance) {
                    idx[k] = static_cast<uint8_t>(c.transparent);
                    sse += ds;
                }
            }
        bytes.clear();
        WriteImage(c, 0, 0, p.rw, p.rh, idx, p.rect.data(), q.lossyTolerance, lzw, bytes);
        for (size_t k = 0; k < idx.size(); ++k)
            if (p.rect[k * 4 + 3] != 0 && idx[k] != c.transparent)
                sse += Distance(&c.rgb[idx[k] * 3], &p.rect[k * 4]);
        const double cost = double(bytes.size()) + q.bytesPerError * sse;
        if (i == 0 || cost < best) {
            best = cost;
            pick = i;
        }
    }
    if (pick != 0) std::swap(p.candidates[0], p.candidates[pick]);
    p.candidates.resize(1);
}

// What is on screen after the frames stored so far (as their indices were chosen, before
// lossy runs moved some of them by at most their tolerance), for a frame to leave in place
// what already shows well enough.
struct Canvas {
    int width = 0;
    std::vector<uint8_t> rgb;
};

// What a frame draws after it has been laid over the canvas: the rectangle around the pixels
// still drawn, their indices and pixels (alpha 0 where kept).
struct DrawnFrame {
    bool any = false;
    int x0 = 0, y0 = 0, rw = 0, rh = 0;
    std::vector<uint8_t> idx, px;
};

// Lays a prepared frame's coding over what `canvas` shows and draws it there: a changed pixel
// whose shown colour is within the squeeze's keep tolerance of as close to it as its new
// colour is left transparent, and the rectangle shrinks to what is then still drawn. Run for
// the frames in order; the colours drawn are added to `colours` when given.
void LayFrame(PreparedFrame& p, const Squeeze& q, Canvas& canvas, DrawnFrame& out,
              std::vector<liq_histogram_entry>* colours) {
    if (!p.changed || p.candidates.empty()) return;
    Candidate& c = p.candidates[0];
    const bool keep = !p.first && c.transparent >= 0;
    int bx0 = p.rw, by0 = p.rh, bx1 = -1, by1 = -1;
    for (int y = 0; y < p.rh; ++y) {
        const uint8_t* shown =
            &canvas.rgb[(static_cast<size_t>(y + p.y0) * canvas.width + p.x0) * 3];
        const size_t row = static_cast<size_t>(y) * p.rw;
        for (int x = 0; x < p.rw; ++x, shown += 3) {
            const uint8_t* px = &p.rect[(row + x) * 4];
            if (px[3] == 0) continue;
            if (keep &&
                Distance(shown, px) <= Distance(&c.rgb[c.idx[row + x] * 3], px) + q.keepTolerance) {
                c.idx[row + x] = static_cast<uint8_t>(c.transparent);
                continue;
            }
            bx0 = std::min(bx0, x);
            bx1 = std::max(bx1, x);
            by0 = std::min(by0, y);
            by1 = y;
        }
    }
    if (bx1 < 0) return;  // all of it already shows: no image
    out.any = true;
    out.x0 = p.x0 + bx0;
    out.y0 = p.y0 + by0;
    out.rw = bx1 - bx0 + 1;
    out.rh = by1 - by0 + 1;
    const size_t m = static_cast<size_t>(out.rw) * out.rh;
    out.idx.resize(m);
    out.px.resize(m * 4);
    std::array<unsigned, 256> drawn{};
    for (int y = 0; y < out.rh; ++y) {
        const size_t from = static_cast<size_t>(y + by0) * p.rw + bx0;
        uint8_t* idx = &out.idx[static_cast<size_t>(y) * out.rw];
        std::memcpy(idx, &c.idx[from], out.rw);
        std::memcpy(&out.px[static_cast<size_t>(y) * out.rw * 4], &p.rect[from * 4],
                    static_cast<size_t>(out.rw) * 4);
        uint8_t* shown = &canvas.rgb[(static_cast<size_t>(y + out.y0) * canvas.width + out.x0) * 3];
        for (int x = 0; x < out.rw; ++x, shown += 3) {
            if (idx[x] == c.transparent) continue;
            std::memcpy(shown, &c.rgb[idx[x] * 3], 3);
            ++drawn[idx[x]];
        }
    }
    if (colours && !c.global)
        for (int i = 0; i < 256; ++i)
            if (drawn[i] > 0)
                colours->push_back(
                    {{c.rgb[i * 3], c.rgb[i * 3 + 1], c.rgb[i * 3 + 2], 255}, drawn[i]});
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
                                           const std::function<bool(const GifFrame*)>& usable,
                                           const std::vector<liq_histogram_entry>& colours,
                                           int threads) {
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
        // The sample is fetched on the workers (a source may decode its frames).
        std::vector<std::shared_ptr<const GifFrame>> sample((count + step - 1) / step);
        ParallelFor(static_cast<int>(sample.size()), threads,
                    [&](int k) { sample[k] = Fetch(source, static_cast<size_t>(k) * step); });
        for (auto& f : sample) {
            if (!f || !usable(f.get())) continue;
            liq_image* img = liq_image_create_rgba(attr, f->rgba.data(), f->width, f->height, 0);
            if (!img) continue;
            any |= liq_histogram_add_image(hist, attr, img) == LIQ_OK;
            liq_image_destroy(img);
            f.reset();
        }
        if (!colours.empty())
            any |= liq_histogram_add_colors(hist, attr, colours.data(),
                                            static_cast<int>(colours.size()), 0) == LIQ_OK;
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

// Frames are coded in chunks of this many consecutive ones.
constexpr size_t kChunk = 4;
// A clip of this many chunks and more is searched on a sample first when over a budget.
constexpr size_t kSampleFromChunks = 16;
// ... and when its frames change at least this share of their pixels (else encodes are fast).
constexpr double kSampleFromChangedShare = 0.5;

// One encode of the whole clip at one squeeze level.
// With `colours`, the colours each frame drew (with a palette of its own) are added to it.
// With `sampleEvery` > 1 only every sampleEvery-th chunk of frames is coded (each over the
// screen as its frame before left it), and the result is no GIF but `*estimate`: the size the
// whole clip would come to, from the sampled frames' bytes; `*changedShare` is then the
// share of the sampled frames' pixels that changed.
std::optional<std::vector<uint8_t>> EncodeOnce(
    size_t count, const GifEncoder::FrameSource& source, const GifEncoderSettings& s,
    const Squeeze& q, const ClipPalette* clip, int width, int height, int threads,
    GifEncodeStats& stats, std::vector<liq_histogram_entry>* colours, OwnCodings& own,
    size_t sampleEvery = 1, size_t* estimate = nullptr, double* changedShare = nullptr) {
    auto usable = [&](const std::shared_ptr<const GifFrame>& f) {
        return f && f->width == width && f->height == height && f->valid();
    };
    // With a frame stride, only every stride-th frame is stored; the others' time goes to it.
    const size_t stride = static_cast<size_t>(std::max(q.frameStride, 1));
    std::vector<CodedFrame> coded(count);
    std::atomic<bool> failed{false};
    own.Use(count, q.maxColors, stride);
    // Worth keeping only when another encode may follow.
    const bool keepOwn = s.maxBytes > 0;
    // Workers take chunks of consecutive frames, so each fetches the frame before a chunk once.
    // A worker quantizes its chunk's frames, then codes each over the canvas in its turn (the
    // frames in order, one at a time), so it knows what the frames before it left on screen.
    const size_t chunk = kChunk;
    sampleEvery = std::max<size_t>(sampleEvery, 1);
    const bool sampling = sampleEvery > 1 && estimate;
    if (!sampling) sampleEvery = 1;
    const int chunks =
        static_cast<int>(((count + chunk - 1) / chunk + sampleEvery - 1) / sampleEvery);
    Canvas canvas;
    canvas.width = width;
    canvas.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    std::atomic<size_t> changedPixels{0}, framePixels{0};
    std::mutex turnMutex;
    std::condition_variable turnChanged;
    size_t turn = 0;  // the frame whose coding is next
    ParallelFor(chunks, threads, [&](int c) {
    // libimagequant parallelises with OpenMP; frames are already spread over threads.
#ifdef _OPENMP
        omp_set_num_threads(1);
#endif
        LzwCoder lzw;
        std::unique_ptr<NearestColour> nearest;
        if (clip) nearest = std::make_unique<NearestColour>(*clip);
        // Frames are laid over the screen in this order; a sampled chunk's first frame
        // follows the previous sampled chunk's last.
        const size_t order = static_cast<size_t>(c) * chunk;
        const size_t begin = order * sampleEvery;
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
        std::vector<PreparedFrame> prepared(end - begin);
        // A sampled chunk is laid over its frame before (which a full encode would nearly
        // have shown), not over what the chunk sampled before it left.
        const std::shared_ptr<const GifFrame> screen = sampling && begin > 0 ? prev : nullptr;
        for (size_t i = begin; i < end && !failed; ++i) {
            // The last frame is always stored, so the clip ends on its own picture.
            if (i % stride != 0 && i + 1 != count) {
                coded[i].usable = true;
                continue;
            }
            auto f = Fetch(source, i);
            if (!usable(f)) continue;
            coded[i].usable = true;
            PreparedFrame& p = prepared[i - begin];
            p.width = width;
            p.height = height;
            FindChange(*f, prev.get(), clip && nearest, p);
            prev = std::move(f);
            changedPixels += p.drawnPixels;
            framePixels += static_cast<size_t>(width) * height;
        }
        std::vector<Candidate*> keptSlots;
        if (keepOwn)
            for (size_t i = begin; i < end; ++i) keptSlots.push_back(&(*own.frames)[i]);
        if (!failed && !QuantizeChunk(prepared, q, s, clip, nearest.get(),
                                      keepOwn ? keptSlots.data() : nullptr, &own.bytes,
                                      own.searches))
            failed = true;
        for (size_t i = begin; i < end; ++i) {
            PreparedFrame& p = prepared[i - begin];
            if (!failed) PickCoding(p, q, lzw);
            DrawnFrame drawn;
            const size_t at = order + (i - begin);
            {
                std::unique_lock<std::mutex> lock(turnMutex);
                turnChanged.wait(lock, [&] { return turn == at || failed; });
                if (failed) break;
            }
            if (i == begin && screen)
                for (size_t k = 0, n = static_cast<size_t>(width) * height; k < n; ++k)
                    std::memcpy(&canvas.rgb[k * 3], &screen->rgba[k * 4], 3);
            LayFrame(p, q, canvas, drawn, colours);
            {
                std::lock_guard<std::mutex> lock(turnMutex);
                turn = at + 1;
            }
            turnChanged.notify_all();
            // The coding itself needs nothing of the other frames.
            if (drawn.any) {
                const Candidate& c = p.candidates[0];
                WriteImage(c, drawn.x0, drawn.y0, drawn.rw, drawn.rh, drawn.idx, drawn.px.data(),
                           q.lossyTolerance, lzw, coded[i].image);
                coded[i].hasImage = true;
                coded[i].transparent = c.transparent;
                coded[i].global = c.global;
            }
            p = PreparedFrame();
        }
        if (failed) {
            std::lock_guard<std::mutex> lock(turnMutex);
            turnChanged.notify_all();
        }
    });
    if (failed) return Fail(stats, "GIF writer error");
    if (sampling) {
        // The first frame holds the whole picture; the others stand for the frames around
        // them (the unsampled ones, merged or not, alike).
        size_t first = 0, rest = 0, restFrames = 0;
        bool seenFirst = false;
        for (size_t c0 = 0; c0 < count; c0 += chunk * sampleEvery)
            for (size_t i = c0; i < std::min(count, c0 + chunk); ++i) {
                if (!coded[i].usable) continue;
                if (!seenFirst && coded[i].hasImage) {
                    seenFirst = true;
                    first = coded[i].image.size();
                    continue;
                }
                if (seenFirst) {
                    // With its frame's control block.
                    if (coded[i].hasImage) rest += coded[i].image.size() + 8;
                    ++restFrames;
                }
            }
        if (!seenFirst) return Fail(stats, "no usable frames");
        const size_t others = count - 1;
        const double scaled =
            restFrames > 0 ? double(rest) * double(others) / double(restFrames) : 0;
        if (changedShare)
            *changedShare = framePixels > 0 ? double(changedPixels) / double(framePixels) : 0;
        *estimate = 13 + (clip ? 768 : 0) + 19 + first + static_cast<size_t>(scaled) + 1;
        return std::vector<uint8_t>();
    }

    std::vector<uint8_t> out;
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    PutU16(out, static_cast<unsigned>(width));
    PutU16(out, static_cast<unsigned>(height));
    out.push_back(clip ? 0xF7 : 0x70);
    out.push_back(0);
    out.push_back(0);
    if (clip) out.insert(out.end(), clip->rgb.begin(), clip->rgb.end());
    if (s.loop) {
        const uint8_t app[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                               'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
        out.insert(out.end(), std::begin(app), std::end(app));
    }
    // Delays: a frame keeps the time of the frames merged into it (unchanged ones after it)
    // and of left-out ones before it, so the clip plays as long as it was recorded.
    size_t frames = 0, leftOut = 0;
    size_t pendingDelay = 0;             // time of left-out frames, for the next stored frame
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

    // Over the budget, the search climbs the squeeze ladder: it tries the least squeezed level
    // guessed to fit (from the levels' typical ratios, scaled by the nearest level measured),
    // and again between the closest fit and the closest miss until nothing between them is
    // guessed to fit; usually two encodes in all, at most kMaxAttempts. It keeps the least
    // squeezed result that fits (or, when none does, the smallest); the last levels merge
    // frames until the clip is a handful of pictures, so only a budget below a picture or two
    // is ever missed.
    // A long clip is searched on a sample of its frames first (every few chunks, each coded
    // over its frame before), whose sizes stand for the clip's; then the whole clip is encoded
    // at the level the sample found, and the search goes on with whole encodes only when that
    // misses. A clip whose every frame changes nearly everywhere costs most to encode, and
    // this way it is encoded about once.
    const size_t budget = m_settings.maxBytes;
    const size_t chunks = (count + kChunk - 1) / kChunk;
    bool sampling = budget > 0 && chunks >= kSampleFromChunks;
    const size_t sampleEvery = std::max<size_t>(2, chunks / 4);
    int samples = 0;
    bool learnColours = true;  // the next encode adds its drawn colours to `colours`
    std::optional<std::vector<uint8_t>> fitting, smallest;
    GifEncodeStats fittingStats, smallestStats;
    int attempts = 0;
    int over = -1;              // the most squeezed level known not to fit
    size_t overSize = 0;        // its size
    int fits = kLastLevel + 1;  // the least squeezed level known to fit
    size_t fitSize = 0;         // its size
    int level = 0;
    constexpr int kMaxAttempts = 8;
    constexpr int kMaxSamples = 8;
    std::vector<liq_histogram_entry> colours;
    std::map<int, std::optional<ClipPalette>> clips;
    OwnCodings ownCodings;
    while (true) {
        GifEncodeStats attempt;
        const Squeeze q = SqueezeForLevel(m_settings, level);
        // The clip palette: a sample of the frames, and the colours the first attempt's
        // frames drew.
        // (Made once for each number of colours.)
        const ClipPalette* clip = nullptr;
        if (q.clipPalette) {
            auto made = clips.find(q.maxColors);
            // On this thread too, libimagequant would start OpenMP threads that then spin
            // beside the workers; the sample is small enough for one.
#ifdef _OPENMP
            const int ompThreads = omp_get_max_threads();
            omp_set_num_threads(1);
#endif
            if (made == clips.end())
                made = clips
                           .emplace(q.maxColors, MakeClipPalette(
                                                     count, source, q, m_settings,
                                                     [&](const GifFrame* f) {
                                                         return f->width == width &&
                                                                f->height == height && f->valid();
                                                     },
                                                     colours, threads))
                           .first;
#ifdef _OPENMP
            omp_set_num_threads(ompThreads);
#endif
            if (made->second) clip = &*made->second;
        }
        size_t estimate = 0;
        double changedShare = 0;
        auto bytes =
            EncodeOnce(count, source, m_settings, q, clip, width, height, threads, attempt,
                       learnColours ? &colours : nullptr, ownCodings, sampling ? sampleEvery : 1,
                       sampling ? &estimate : nullptr, &changedShare);
        (sampling ? samples : attempts)++;
        learnColours = false;
        if (!bytes) {
            stats = attempt;
            stats.attempts = attempts;
            stats.samples = samples;
            stats.paletteSearches = ownCodings.searches;
            return std::nullopt;
        }
        if (sampling && samples == 1 && changedShare < kSampleFromChangedShare) {
            // Frames that change little encode fast: the whole clip is searched.
            sampling = false;
            learnColours = true;
            colours.clear();
            continue;
        }
        const size_t size = sampling ? estimate : bytes->size();
        if (sampling) {
            if (size <= budget) {
                fits = level;
                fitSize = size;
            } else {
                over = level;
                overSize = size;
            }
        } else if (budget == 0 || size <= budget) {
            fits = level;
            fitSize = size;
            fittingStats = attempt;
            fitting = std::move(bytes);
        } else {
            over = level;
            overSize = size;
            if (!smallest || size < smallest->size()) {
                smallestStats = attempt;
                smallest = std::move(bytes);
            }
        }
        // The least squeezed level after `over` guessed to fit.
        auto nextGuess = [&] {
            // A level's size guessed from the typical ratios, scaled by the nearest level
            // measured (which says how this clip departs from the typical one).
            const bool anyFit = sampling ? fitSize > 0 : fitting.has_value();
            const double fitBase = anyFit ? double(fitSize) / LevelRatio(fits) : 0;
            // (With no level known to miss, from the fit alone.)
            const double overBase = over >= 0 ? double(overSize) / LevelRatio(over) : fitBase;
            // On a sample (its sizes cheap to have but still worth saving), with both sides
            // measured, the size between them follows the typical ratios at the rate this
            // clip's sizes fall from one side to the other.
            const bool between = sampling && anyFit && over >= 0 && overSize > fitSize;
            const double rate = between ? std::log(double(overSize) / double(fitSize)) /
                                              std::log(LevelRatio(over) / LevelRatio(fits))
                                        : 1.0;
            auto guess = [&](int l) {
                if (between)
                    return double(overSize) * std::pow(LevelRatio(l) / LevelRatio(over), rate);
                const bool nearFit = anyFit && fits - l <= l - over;
                return (nearFit ? fitBase : overBase) * LevelRatio(l);
            };
            int l = over + 1;
            while (l < fits && guess(l) > double(budget)) ++l;
            return l;
        };
        const bool searched = fits == over + 1 || over >= kLastLevel;
        if (sampling && (searched || samples >= kMaxSamples || nextGuess() >= fits)) {
            // The whole clip at the level the sample found, then (the sample's sizes being
            // only near the clip's) on from there with whole encodes.
            sampling = false;
            level = std::min(fits, kLastLevel);
            fits = kLastLevel + 1;
            fitSize = 0;
            over = -1;
            overSize = 0;
            continue;
        }
        if (sampling) {
            level = nextGuess();
            continue;
        }
        // After a sample, a fit ends the search: a less squeezed level would be little better
        // for another costly encode.
        if (searched || attempts >= kMaxAttempts || (samples > 1 && fitting)) break;
        level = nextGuess();
        if (level >= fits) break;  // nothing between is guessed to fit: keep the fit
    }

    if (fitting) {
        stats = fittingStats;
        stats.withinBudget = true;
        stats.attempts = attempts;
        stats.samples = samples;
        stats.paletteSearches = ownCodings.searches;
        return fitting;
    }
    stats = smallestStats;
    stats.withinBudget = false;
    stats.attempts = attempts;
    stats.samples = samples;
    stats.paletteSearches = ownCodings.searches;
    return smallest;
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

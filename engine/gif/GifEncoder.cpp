#include "engine/gif/GifEncoder.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

extern "C" {
#include <cgif.h>
#include <libimagequant.h>
}

#include "engine/Debug.h"
#include "engine/Files.h"

namespace engine {
namespace {

constexpr int kLutBits = 6;  // per channel: a 64^3 table of nearest palette indices
constexpr int kLutShift = 8 - kLutBits;
constexpr int kLutSide = 1 << kLutBits;

// 8x8 Bayer matrix: thresholds 0..63 in an order that spreads them evenly in space.
constexpr std::array<uint8_t, 64> kBayer = {
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
    6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
    49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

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

struct Palette {
    int count = 0;
    std::array<uint8_t, 256 * 3> rgb{};
};

// Owns the libimagequant objects of one palette search.
struct Quantizer {
    liq_attr* attr = nullptr;
    liq_histogram* hist = nullptr;
    liq_result* result = nullptr;
    ~Quantizer() {
        if (result) liq_result_destroy(result);
        if (hist) liq_histogram_destroy(hist);
        if (attr) liq_attr_destroy(attr);
    }
};

bool BuildPalette(const std::vector<std::shared_ptr<const GifFrame>>& samples,
                  const GifEncoderSettings& s, int threads, Palette& out) {
    // libimagequant parallelises with OpenMP; the setting applies to this thread's regions.
    omp_set_num_threads(threads);
    Quantizer q;
    q.attr = liq_attr_create();
    if (!q.attr) return false;
    liq_set_max_colors(q.attr, std::clamp(s.maxColors, 2, 255));
    liq_set_speed(q.attr, std::clamp(s.quantizerSpeed, 1, 10));
    q.hist = liq_histogram_create(q.attr);
    if (!q.hist) return false;
    // Large frames feed every other pixel of every other row: the histogram sees the same
    // colours in a quarter of the time.
    std::vector<uint8_t> sub;
    for (const auto& f : samples) {
        const uint8_t* px = f->rgba.data();
        int w = f->width, h = f->height;
        if (static_cast<int64_t>(w) * h >= 256 * 256) {
            const int sw = (w + 1) / 2, sh = (h + 1) / 2;
            sub.resize(static_cast<size_t>(sw) * sh * 4);
            uint8_t* d = sub.data();
            for (int y = 0; y < h; y += 2)
                for (int x = 0; x < w; x += 2, d += 4)
                    std::memcpy(d, px + (static_cast<size_t>(y) * w + x) * 4, 4);
            px = sub.data();
            w = sw;
            h = sh;
        }
        liq_image* img = liq_image_create_rgba(q.attr, const_cast<uint8_t*>(px), w, h, 0);
        if (!img) continue;
        liq_histogram_add_image(q.hist, q.attr, img);
        liq_image_destroy(img);
    }
    if (liq_histogram_quantize(q.hist, q.attr, &q.result) != LIQ_OK || !q.result) return false;
    const liq_palette* pal = liq_get_palette(q.result);
    out.count = static_cast<int>(std::min<unsigned>(pal->count, 255));
    for (int i = 0; i < out.count; ++i) {
        out.rgb[i * 3 + 0] = pal->entries[i].r;
        out.rgb[i * 3 + 1] = pal->entries[i].g;
        out.rgb[i * 3 + 2] = pal->entries[i].b;
    }
    return out.count > 0;
}

// For the centre of every cell of a 64^3 grid: the nearest palette entry (squared RGB
// distance, which is what PSNR measures) and its dither partner, the entry p1 whose segment
// from the nearest one, p0, passes closest to the colour on its far side from p0 (p0 itself
// when there is none). Two bytes per cell: nearest, then partner.
std::vector<uint8_t> BuildLookup(const Palette& p, int threads) {
    // Partners are looked for among each entry's nearest neighbours in the palette only.
    constexpr int kNeighbours = 24;
    std::vector<std::vector<int>> near(p.count);
    for (int a = 0; a < p.count; ++a) {
        std::vector<std::pair<int, int>> byDistance;
        for (int i = 0; i < p.count; ++i) {
            if (i == a) continue;
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                const int v = p.rgb[i * 3 + c] - p.rgb[a * 3 + c];
                d += v * v;
            }
            byDistance.emplace_back(d, i);
        }
        const size_t k = std::min<size_t>(kNeighbours, byDistance.size());
        std::partial_sort(byDistance.begin(), byDistance.begin() + k, byDistance.end());
        for (size_t j = 0; j < k; ++j) near[a].push_back(byDistance[j].second);
    }
    std::vector<uint8_t> lut(static_cast<size_t>(kLutSide) * kLutSide * kLutSide * 2);
    ParallelFor(kLutSide, threads, [&](int ri) {
        const int r = (ri << kLutShift) + (1 << kLutShift) / 2;
        for (int gi = 0; gi < kLutSide; ++gi) {
            const int g = (gi << kLutShift) + (1 << kLutShift) / 2;
            for (int bi = 0; bi < kLutSide; ++bi) {
                const int b = (bi << kLutShift) + (1 << kLutShift) / 2;
                int best = 0;
                int bestDist = 1 << 30;
                for (int i = 0; i < p.count; ++i) {
                    const int dr = r - p.rgb[i * 3], dg = g - p.rgb[i * 3 + 1],
                              db = b - p.rgb[i * 3 + 2];
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestDist) {
                        bestDist = d;
                        best = i;
                    }
                }
                const int er = r - p.rgb[best * 3], eg = g - p.rgb[best * 3 + 1],
                          eb = b - p.rgb[best * 3 + 2];
                int partner = best;
                float partnerDist = 1e30f;
                for (const int i : near[best]) {
                    const int vr = p.rgb[i * 3] - p.rgb[best * 3],
                              vg = p.rgb[i * 3 + 1] - p.rgb[best * 3 + 1],
                              vb = p.rgb[i * 3 + 2] - p.rgb[best * 3 + 2];
                    const int dot = er * vr + eg * vg + eb * vb;
                    if (dot <= 0) continue;  // not on the colour's side of p0
                    const int len2 = vr * vr + vg * vg + vb * vb;
                    const float t = std::min(1.0f, static_cast<float>(dot) / len2);
                    const float qr = er - t * vr, qg = eg - t * vg, qb = eb - t * vb;
                    const float d = qr * qr + qg * qg + qb * qb + 1e-3f * len2;
                    if (d < partnerDist) {
                        partnerDist = d;
                        partner = i;
                    }
                }
                const size_t cell = (static_cast<size_t>(ri) * kLutSide + gi) * kLutSide + bi;
                lut[cell * 2] = static_cast<uint8_t>(best);
                lut[cell * 2 + 1] = static_cast<uint8_t>(partner);
            }
        }
    });
    return lut;
}

// Maps a frame to palette indices with a pattern dither between two palette colours: the
// nearest one, p0, and its partner p1 on the source colour's other side. Where the source sits
// a fraction t of the way from p0 to p1, a Bayer threshold picks p1 for about t of the pixels,
// so a gradient keeps its mean instead of banding, and a colour the palette holds exactly
// (t = 0) is never dithered. `strength` narrows the band of t that is dithered (1: all of it,
// 0: nearest colour only). The choice depends only on the pixel's colour and position, so an
// unchanged pixel keeps its index and frame differencing can drop it.
void Remap(const GifFrame& f, const Palette& pal, const std::vector<uint8_t>& lut, float strength,
           uint8_t* out) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    std::array<float, 64> threshold{};
    for (int i = 0; i < 64; ++i) threshold[i] = (kBayer[i] + 0.5f) / 64.0f;
    const uint8_t* px = f.rgba.data();
    for (int y = 0; y < f.height; ++y) {
        const float* row = &threshold[(y & 7) * 8];
        for (int x = 0; x < f.width; ++x, px += 4) {
            const int r = px[0], g = px[1], b = px[2];
            const size_t cell =
                (static_cast<size_t>(r >> kLutShift) * kLutSide + (g >> kLutShift)) * kLutSide +
                (b >> kLutShift);
            const int i0 = lut[cell * 2];
            const int i1 = lut[cell * 2 + 1];
            int chosen = i0;
            if (s > 0 && i1 != i0) {
                const uint8_t* c0 = &pal.rgb[i0 * 3];
                const uint8_t* c1 = &pal.rgb[i1 * 3];
                const int er = r - c0[0], eg = g - c0[1], eb = b - c0[2];
                const int dr = c1[0] - c0[0], dg = c1[1] - c0[1], db = c1[2] - c0[2];
                const int dot = er * dr + eg * dg + eb * db;
                if (dot > 0) {
                    float t =
                        static_cast<float>(dot) / static_cast<float>(dr * dr + dg * dg + db * db);
                    t = std::clamp((t - 0.5f) / s + 0.5f, 0.0f, 1.0f);
                    if (row[x & 7] < t) chosen = i1;
                }
            }
            *out++ = static_cast<uint8_t>(chosen);
        }
    }
}

// The GIF of one run of frames, as cgif wrote it.
struct Run {
    std::vector<uint8_t> bytes;
    bool ok = true;
    bool hasLead = false;  // begins with the frame before the run, to be cut out
    size_t frames = 0;     // frames of the run itself
};

// Offset just past the data sub-blocks that start at `p`, or 0 if they run off the end.
size_t SkipSubBlocks(const std::vector<uint8_t>& b, size_t p) {
    while (p < b.size()) {
        const size_t n = b[p];
        p += 1 + n;
        if (n == 0) return p <= b.size() ? p : 0;
    }
    return 0;
}

// Appends a run's blocks to `out`: with the header if `first`, else without the header,
// the loop extension and the lead frame; never the trailer.
bool AppendRun(const Run& run, bool first, std::vector<uint8_t>& out) {
    const std::vector<uint8_t>& b = run.bytes;
    if (b.size() < 14) return false;
    const size_t header = 13 + ((b[10] & 0x80) ? 3u * (2u << (b[10] & 7)) : 0u);
    size_t p = header;
    size_t keep = first ? 0 : header;
    bool leadPending = !first && run.hasLead;
    while (p < b.size() && b[p] != 0x3B) {
        const size_t blockStart = p;
        if (b[p] == 0x21 && p + 1 < b.size()) {  // extension: label, sub-blocks
            const bool application = b[p + 1] == 0xFF;
            p = SkipSubBlocks(b, p + 2);
            if (!p) return false;
            if (!first && application && keep == blockStart) keep = p;
        } else if (b[p] == 0x2C && p + 10 < b.size()) {  // image: descriptor, table, LZW data
            const uint8_t flags = b[p + 9];
            p += 10 + ((flags & 0x80) ? 3u * (2u << (flags & 7)) : 0u) + 1;
            p = SkipSubBlocks(b, p);
            if (!p) return false;
            if (leadPending) {
                keep = p;  // the lead and its control extension go
                leadPending = false;
            }
        } else {
            return false;
        }
    }
    out.insert(out.end(), b.begin() + static_cast<long>(keep), b.begin() + static_cast<long>(p));
    return true;
}

int AppendBytes(void* context, const uint8_t* data, const size_t n) {
    auto* v = static_cast<std::vector<uint8_t>*>(context);
    v->insert(v->end(), data, data + n);
    return CGIF_OK;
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
    std::shared_ptr<const GifFrame> first;
    size_t firstIndex = 0;
    for (; firstIndex < count && !first; ++firstIndex) {
        auto f = Fetch(source, firstIndex);
        if (f && f->valid() && f->width <= 65535 && f->height <= 65535) first = std::move(f);
    }
    if (!first) return Fail(stats, "no usable frames");
    const int width = first->width, height = first->height;
    const size_t pixels = static_cast<size_t>(width) * height;

    // Palette from frames spread evenly over the clip.
    const size_t sampleCount =
        std::min(count, static_cast<size_t>(std::max(1, m_settings.paletteSampleFrames)));
    std::vector<std::shared_ptr<const GifFrame>> samples(sampleCount);
    ParallelFor(static_cast<int>(sampleCount), threads, [&](int k) {
        const size_t i = sampleCount == 1 ? 0 : k * (count - 1) / (sampleCount - 1);
        auto f = Fetch(source, i);
        if (f && f->width == width && f->height == height && f->valid()) samples[k] = std::move(f);
    });
    std::erase(samples, nullptr);
    if (samples.empty()) samples.push_back(first);
    first.reset();
    Palette palette;
    if (!BuildPalette(samples, m_settings, threads, palette)) return Fail(stats, "no palette");
    samples.clear();
    const std::vector<uint8_t> lut = BuildLookup(palette, threads);

    // The clip is cut into runs of frames, each written by its own cgif instance on its own
    // thread. A run after the first starts with the frame before it, so its first real frame
    // is stored as a difference like every other; that lead frame is cut out when the runs
    // are joined.
    const size_t runs = std::clamp<size_t>(count / 8, 1, static_cast<size_t>(threads));
    std::vector<Run> parts(runs);
    std::atomic<size_t> skipped{0};
    ParallelFor(static_cast<int>(runs), threads, [&](int k) {
        Run& run = parts[k];
        const size_t begin = k * count / runs, end = (k + 1) * count / runs;
        CGIF_Config config{};
        config.pGlobalPalette = palette.rgb.data();
        config.attrFlags = CGIF_ATTR_IS_ANIMATED | (m_settings.loop ? 0 : CGIF_ATTR_NO_LOOP);
        config.width = static_cast<uint16_t>(width);
        config.height = static_cast<uint16_t>(height);
        config.numGlobalPaletteEntries = static_cast<uint16_t>(palette.count);
        config.numLoops = CGIF_INFINITE_LOOP;
        config.pWriteFn = AppendBytes;
        config.pContext = &run.bytes;
        CGIF* gif = cgif_newgif(&config);
        if (!gif) {
            run.ok = false;
            return;
        }
        std::vector<uint8_t> indices(pixels);
        auto usable = [&](const std::shared_ptr<const GifFrame>& f) {
            return f && f->width == width && f->height == height && f->valid();
        };
        auto add = [&](const GifFrame& f, size_t delay) {
            Remap(f, palette, lut, m_settings.dither, indices.data());
            CGIF_FrameConfig fc{};
            fc.pImageData = indices.data();
            fc.genFlags = CGIF_FRAME_GEN_USE_TRANSPARENCY | CGIF_FRAME_GEN_USE_DIFF_WINDOW;
            fc.delay = static_cast<uint16_t>(std::min<size_t>(delay, 65535));
            run.ok = run.ok && cgif_addframe(gif, &fc) == CGIF_OK;
        };
        // The lead: the last usable frame before the run.
        for (size_t i = begin; i-- > 0 && k > 0;) {
            auto f = Fetch(source, i);
            if (!usable(f)) continue;
            add(*f, 1);
            run.hasLead = true;
            break;
        }
        size_t pendingDelay = 0;
        for (size_t i = begin; i < end && run.ok; ++i) {
            const size_t delay = DelayCentiseconds(i, m_settings.framesPerSecond);
            auto f = Fetch(source, i);
            if (!usable(f)) {
                // A left-out frame's time goes to the next frame, so the clip keeps time.
                pendingDelay += delay;
                ++skipped;
                continue;
            }
            add(*f, delay + pendingDelay);
            pendingDelay = 0;
            ++run.frames;
        }
        run.ok = cgif_close(gif) == CGIF_OK && run.ok;
    });

    std::vector<uint8_t> out;
    size_t encoded = 0;
    for (size_t k = 0; k < runs; ++k) {
        if (!parts[k].ok) return Fail(stats, "GIF writer error");
        if (parts[k].frames == 0) continue;
        if (!AppendRun(parts[k], out.empty(), out)) return Fail(stats, "GIF writer error");
        encoded += parts[k].frames;
    }
    stats.leftOut = skipped.load();
    stats.frames = encoded;
    if (encoded == 0) return Fail(stats, "no usable frames");
    out.push_back(0x3B);  // trailer
    return out;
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
    if (!Files::WriteAtomic(path, bytes->data(), bytes->size())) {
        stats.error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine

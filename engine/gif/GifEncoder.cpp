#include "engine/gif/GifEncoder.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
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
    for (const auto& f : samples) {
        liq_image* img = liq_image_create_rgba(q.attr, f->rgba.data(), f->width, f->height, 0);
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

// Nearest palette entry (squared RGB distance, which is what PSNR measures) for the centre of
// every cell of a 64^3 grid.
std::vector<uint8_t> BuildLookup(const Palette& p, int threads) {
    std::vector<uint8_t> lut(static_cast<size_t>(kLutSide) * kLutSide * kLutSide);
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
                lut[(static_cast<size_t>(ri) * kLutSide + gi) * kLutSide + bi] =
                    static_cast<uint8_t>(best);
            }
        }
    });
    return lut;
}

// Maps a frame to palette indices. The dither offset depends only on the pixel's position,
// so a pixel that keeps its colour keeps its index and frame differencing can drop it.
void Remap(const GifFrame& f, const std::vector<uint8_t>& lut, float dither, uint8_t* out) {
    // Offsets in 1/64 steps of a 32-level spread at full strength.
    std::array<int, 64> offset{};
    const float amp = std::clamp(dither, 0.0f, 1.0f) * 32.0f;
    for (int i = 0; i < 64; ++i)
        offset[i] = static_cast<int>(std::lround(((kBayer[i] + 0.5f) / 64.0f - 0.5f) * amp));
    auto clamp8 = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    const uint8_t* px = f.rgba.data();
    for (int y = 0; y < f.height; ++y) {
        const int* row = &offset[(y & 7) * 8];
        for (int x = 0; x < f.width; ++x, px += 4) {
            const int o = row[x & 7];
            const int r = clamp8(px[0] + o) >> kLutShift;
            const int g = clamp8(px[1] + o) >> kLutShift;
            const int b = clamp8(px[2] + o) >> kLutShift;
            *out++ = lut[(static_cast<size_t>(r) * kLutSide + g) * kLutSide + b];
        }
    }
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

std::nullopt_t Fail(std::string* error, const std::string& why) {
    Debug::Log("Gif encode failed: " + why);
    if (error) *error = why;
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
    const std::vector<std::shared_ptr<const GifFrame>>& frames, std::string* error) const {
    return Encode(
        frames.size(), [&frames](size_t i) { return frames[i]; }, error);
}

std::optional<std::vector<uint8_t>> GifEncoder::Encode(size_t count, const FrameSource& source,
                                                        std::string* error) const {
    const int threads = ThreadCount(m_settings.threads);

    // The clip's size is the first usable frame's.
    std::shared_ptr<const GifFrame> first;
    size_t firstIndex = 0;
    for (; firstIndex < count && !first; ++firstIndex) {
        auto f = Fetch(source, firstIndex);
        if (f && f->valid() && f->width <= 65535 && f->height <= 65535) first = std::move(f);
    }
    if (!first) return Fail(error, "no usable frames");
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
    if (!BuildPalette(samples, m_settings, threads, palette)) return Fail(error, "no palette");
    samples.clear();
    const std::vector<uint8_t> lut = BuildLookup(palette, threads);

    std::vector<uint8_t> out;
    CGIF_Config config{};
    config.pGlobalPalette = palette.rgb.data();
    config.attrFlags = CGIF_ATTR_IS_ANIMATED | (m_settings.loop ? 0 : CGIF_ATTR_NO_LOOP);
    config.width = static_cast<uint16_t>(width);
    config.height = static_cast<uint16_t>(height);
    config.numGlobalPaletteEntries = static_cast<uint16_t>(palette.count);
    config.numLoops = CGIF_INFINITE_LOOP;
    config.pWriteFn = AppendBytes;
    config.pContext = &out;
    CGIF* gif = cgif_newgif(&config);
    if (!gif) return Fail(error, "cannot start the GIF");

    // Workers remap frames into a ring of slots; this thread hands them to cgif in order.
    struct Slot {
        size_t index = SIZE_MAX;
        bool ok = false;
        std::vector<uint8_t> indices;
    };
    const size_t window = static_cast<size_t>(threads) * 2;
    std::vector<Slot> slots(window);
    std::mutex m;
    std::condition_variable cv;
    size_t next = 0, written = 0;
    auto worker = [&] {
        for (;;) {
            size_t i;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return next >= count || next < written + window; });
                if (next >= count) return;
                i = next++;
            }
            Slot& slot = slots[i % window];
            auto f = Fetch(source, i);
            const bool ok = f && f->width == width && f->height == height && f->valid();
            if (ok) {
                slot.indices.resize(pixels);
                Remap(*f, lut, m_settings.dither, slot.indices.data());
            }
            {
                std::lock_guard lock(m);
                slot.ok = ok;
                slot.index = i;
            }
            cv.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 0; t < std::min<size_t>(threads, count); ++t) pool.emplace_back(worker);

    size_t encoded = 0, skipped = 0, pendingDelay = 0;
    bool cgifOk = true;
    for (size_t i = 0; i < count; ++i) {
        Slot& slot = slots[i % window];
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return slot.index == i; });
        }
        const uint16_t delay = DelayCentiseconds(i, m_settings.framesPerSecond);
        if (slot.ok && cgifOk) {
            CGIF_FrameConfig fc{};
            fc.pImageData = slot.indices.data();
            fc.genFlags = CGIF_FRAME_GEN_USE_TRANSPARENCY | CGIF_FRAME_GEN_USE_DIFF_WINDOW;
            // A left-out frame's time goes to the next frame, so the clip keeps time.
            fc.delay = static_cast<uint16_t>(std::min<size_t>(delay + pendingDelay, 65535));
            pendingDelay = 0;
            cgifOk = cgif_addframe(gif, &fc) == CGIF_OK;
            if (cgifOk) ++encoded;
        } else if (!slot.ok) {
            ++skipped;
            pendingDelay += delay;
        }
        {
            std::lock_guard lock(m);
            slot.index = SIZE_MAX;
            written = i + 1;
        }
        cv.notify_all();
    }
    for (auto& t : pool) t.join();
    const bool closed = cgif_close(gif) == CGIF_OK;
    if (skipped > 0)
        Debug::Log("Gif encode: left out " + std::to_string(skipped) +
                   " frames that were missing or of another size");
    if (!cgifOk || !closed) return Fail(error, "GIF writer error");
    if (encoded == 0) return Fail(error, "no usable frames");
    return out;
}

bool GifEncoder::EncodeToFile(const std::string& path, size_t count, const FrameSource& source,
                              std::string* error) const {
    auto bytes = Encode(count, source, error);
    if (!bytes) return false;
    if (!Files::WriteAtomic(path, bytes->data(), bytes->size())) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine

#include "engine/render/RenderContext.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build for AVX2 without asking it of every machine, the two loops that
// most drawing spends its time in have 256-bit versions, taken when the processor has AVX2.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define MUGLOO_AVX2 1
#include <immintrin.h>
#else
#define MUGLOO_AVX2 0
#endif
#if defined(__SSE2__)
#endif

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

static_assert(std::endian::native == std::endian::little, "texels are read as R | G << 8 | ...");

// Tint of a draw as factors in 1/256 for premultiplied samples: colour factors already
// multiplied by the alpha factor.
struct Tint {
    uint32_t r, g, b, a;
    bool identity;
};

// Nearest integer, halves away from zero (as llround, without the library call; exact for the
// magnitudes drawn here).
inline int64_t Round(float v) {
    return static_cast<int64_t>(v + (v >= 0 ? 0.5f : -0.5f));
}

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// a + (b - a) * w / 256 for each channel of two premultiplied texels (w in 0..256), two
// channels per multiply, rounded.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & 0xFF00FF) * iw + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
    const uint32_t ga =
        (((a >> 8) & 0xFF00FF) * iw + ((b >> 8) & 0xFF00FF) * w + 0x800080) & 0xFF00FF00;
    return rb | ga;
}

// The bilinear mix of the texel square q00 (top left), q10, q01, q11 with weights wu, wv in
// 1/256: rows first, then columns, each step as Lerp rounds it.
inline uint32_t Bilinear(uint32_t q00, uint32_t q10, uint32_t q01, uint32_t q11, uint32_t wu,
                         uint32_t wv) {
    // Flat areas (most of the art): four equal texels mix to themselves exactly.
    if (q00 == q10 && q00 == q01 && q00 == q11) return q00;
#if defined(__SSE2__)
    // Eight 16-bit lanes: the upper and lower row of the square side by side. Every product
    // and sum stays below 65536, so the results equal the scalar ones bit for bit.
    const __m128i zero = _mm_setzero_si128();
    const __m128i left =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(q00)),
                                             _mm_cvtsi32_si128(static_cast<int>(q01))),
                          zero);
    const __m128i right =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(q10)),
                                             _mm_cvtsi32_si128(static_cast<int>(q11))),
                          zero);
    const __m128i round = _mm_set1_epi16(128);
    const __m128i rows = _mm_srli_epi16(
        _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(static_cast<short>(256 - wu))),
                          _mm_mullo_epi16(right, _mm_set1_epi16(static_cast<short>(wu)))),
            round),
        8);
    const __m128i weights = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - wv)),
                                               _mm_set1_epi16(static_cast<short>(wv)));
    const __m128i prod = _mm_mullo_epi16(rows, weights);
    const __m128i sum =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(prod, _mm_srli_si128(prod, 8)), round), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
    return Lerp(Lerp(q00, q10, wu), Lerp(q01, q11, wu), wv);
#endif
}

// Puts the premultiplied colour s over the pixel at d. Premultiplied colour never exceeds
// alpha, so no channel can overflow.
[[gnu::always_inline]] inline void BlendSolid(uint8_t* d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 0) return;
    if (a == 255) {
        Store(d, s);
        return;
    }
    // The destination times (255 - a) / 255, rounded, per channel.
    const uint32_t dv = Load(d), ia = 255 - a;
    uint32_t rb = (dv & 0xFF00FF) * ia + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t ga = ((dv >> 8) & 0xFF00FF) * ia + 0x800080;
    ga = (ga + ((ga >> 8) & 0xFF00FF)) & 0xFF00FF00;
    Store(d, s + (rb | ga));
}

// Puts the premultiplied sample s over the pixel at d, after the tint.
[[gnu::always_inline]] inline void Over(uint8_t* d, uint32_t s, const Tint& t) {
    if (!t.identity) {
        s = (((s & 255) * t.r + 128) >> 8) | (((((s >> 8) & 255) * t.g + 128) >> 8) << 8) |
            (((((s >> 16) & 255) * t.b + 128) >> 8) << 16) | ((((s >> 24) * t.a + 128) >> 8) << 24);
    }
    BlendSolid(d, s);
}

#if defined(__SSE2__)
// Puts a colour at four coverages over the four neighbouring pixels at d: `cover` holds the
// coverages in 1/256 (0..256) in its four low 16-bit lanes, `alpha8` the colour's alpha in every
// lane and `colour` its straight channels with 255 for alpha, twice. The same results as
// BlendSolid of the premultiplied colour at each coverage (alpha (A k + 128) >> 8, channels
// (c a + 127) / 255), lane by lane; a pixel with no coverage keeps its value.
[[gnu::always_inline]] inline void BlendCoverage4(uint8_t* d, __m128i cover, __m128i alpha8,
                                                  __m128i colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(cover, alpha8), _mm_set1_epi16(128)), 8);
    const __m128i aa = _mm_unpacklo_epi16(a, a);
    auto over = [&](__m128i al, __m128i dst) {
        // x / 255 for x below 65536 is (x * 0x8081) >> 23.
        const __m128i s = _mm_srli_epi16(
            _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(colour, al), _mm_set1_epi16(127)),
                            _mm_set1_epi16(static_cast<short>(0x8081))),
            7);
        const __m128i x = _mm_add_epi16(
            _mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), al)), _mm_set1_epi16(128));
        return _mm_add_epi16(s, _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8));
    };
    __m128i* p = reinterpret_cast<__m128i*>(d);
    const __m128i dv = _mm_loadu_si128(p);
    const __m128i lo = over(_mm_unpacklo_epi32(aa, aa), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = over(_mm_unpackhi_epi32(aa, aa), _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
}
#endif

// Narrows [lo, hi) to the pixels x of a row whose centres have a (x + 0.5 - p0x) + b in
// [0, 1): one of a parallelogram's coordinates along the row.
inline void LimitSpan(float a, float b, float p0x, float& lo, float& hi) {
    if (std::fabs(a) < 1e-12f) {
        if (b < 0 || b >= 1) hi = lo - 1;
        return;
    }
    // Half open, so that quads sharing an edge through pixel centres cover each pixel
    // once: x in [at0, at1) when s grows along the row, x in (at1, at0] when it falls.
    const float at0 = (0 - b) / a + p0x - 0.5f, at1 = (1 - b) / a + p0x - 0.5f;
    if (a > 0) {
        lo = std::max(lo, std::ceil(at0));
        hi = std::min(hi, std::ceil(at1));
    } else {
        lo = std::max(lo, std::floor(at1) + 1);
        hi = std::min(hi, std::floor(at0) + 1);
    }
}

// Whether the quad's corners in order make a parallelogram (a turned rectangle), to within a
// hundredth of a pixel.
inline bool Parallelogram(const Vec2* p) {
    return std::fabs(p[0].x + p[2].x - p[1].x - p[3].x) < 0.01f &&
           std::fabs(p[0].y + p[2].y - p[1].y - p[3].y) < 0.01f;
}

#if MUGLOO_AVX2
std::atomic<int> g_avx2{-1};  // -1: not asked yet
bool UseAvx2() {
    int v = g_avx2.load(std::memory_order_relaxed);
    if (v < 0) {
        v = __builtin_cpu_supports("avx2") ? 1 : 0;
        g_avx2.store(v, std::memory_order_relaxed);
    }
    return v == 1;
}

// SampleRow four pixels at a time (see it): the same lanes and rounding, two 128-bit halves.
__attribute__((target("avx2"))) int SampleRowAvx2(uint32_t* out, const int* cols,
                                                  const uint64_t* weights, int n,
                                                  const uint8_t* row) {
    const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(128),
                  full = _mm256_set1_epi16(256);
    auto pair = [row](const int* c) {
        if (c[1] == c[0] + 4) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[0]));
        return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(Load(row + c[0]))),
                                  _mm_cvtsi32_si128(static_cast<int>(Load(row + c[1]))));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const int* c = cols + 3 * i;
        // Each half: [left0 left1 right0 right1] of its two pixels.
        const __m128i q01 =
            _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(c), pair(c + 3)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i q23 = _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(c + 6), pair(c + 9)),
                                              _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i q = _mm256_inserti128_si256(_mm256_castsi128_si256(q01), q23, 1);
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), _mm256_sub_epi16(full, w)),
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), w)),
            round);
        const __m256i px = _mm256_packus_epi16(_mm256_srli_epi16(sum, 8), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(px));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i + 2), _mm256_extracti128_si256(px, 1));
    }
    return i;
}

// Rows x and y of 16-bit lanes mixed by wa and wb (in 1/256, summing to 256), rounded.
__attribute__((target("avx2"))) inline __m256i Mix8(__m256i x, __m256i y, __m256i wa, __m256i wb,
                                                    __m256i round) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, wa), _mm256_mullo_epi16(y, wb)),
                         round),
        8);
}
// Four pixels in 16-bit lanes: mixed (when `mixed`), tinted (when `tinted`) and put over the
// destination's four pixels, as BlendSpan's 128-bit loop does two.
__attribute__((target("avx2"))) inline __m256i Over8(__m256i s, __m256i s2, __m256i dst,
                                                     bool mixed, bool tinted, __m256i wa,
                                                     __m256i wb, __m256i tint, __m256i round,
                                                     __m256i max) {
    if (mixed) s = Mix8(s, s2, wa, wb, round);
    if (tinted) s = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, tint), round), 8);
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(dst, _mm256_sub_epi16(max, alpha)), round);
    return _mm256_add_epi16(s, _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8));
}

// BlendSpan eight pixels at a time (see it): the same arithmetic in 256-bit lanes. Returns how
// many pixels it did.
__attribute__((target("avx2"))) int BlendSpanAvx2(uint8_t* d, const uint32_t* a,
                                                  const uint32_t* b, uint32_t wv, int n,
                                                  const Tint& t) {
    const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(128);
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(wv)),
                  wa = _mm256_set1_epi16(static_cast<short>(256 - wv));
    const __m256i tint = _mm256_setr_epi16(
        static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
        static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
        static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
        static_cast<short>(t.g), static_cast<short>(t.b), static_cast<short>(t.a),
        static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
        static_cast<short>(t.a));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i max = _mm256_set1_epi16(255);
    const bool tinted = !t.identity;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i s2 =
            b ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)) : zero;
        const __m256i any = _mm256_or_si256(s, s2);
        if (_mm256_testz_si256(any, any)) continue;  // all clear: the pixels stay
        __m256i* o = reinterpret_cast<__m256i*>(d + 4 * i);
        const __m256i both = _mm256_and_si256(_mm256_and_si256(s, b ? s2 : s), opaque);
        if (t.identity && _mm256_movemask_epi8(_mm256_cmpeq_epi32(both, opaque)) == -1) {
            if (b)
                s = _mm256_packus_epi16(
                    Mix8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(s2, zero), wa, wb, round),
                    Mix8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(s2, zero), wa, wb, round));
            _mm256_storeu_si256(o, s);
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(o);
        const __m256i lo =
            Over8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(s2, zero),
                  _mm256_unpacklo_epi8(dv, zero), b != nullptr, tinted, wa, wb, tint, round, max);
        const __m256i hi =
            Over8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(s2, zero),
                  _mm256_unpackhi_epi8(dv, zero), b != nullptr, tinted, wa, wb, tint, round, max);
        _mm256_storeu_si256(o, _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

// One texture row sampled at a span's columns: the horizontal half of the bilinear filter
// (three ints a column: left and right texel byte offsets, right weight in 1/256), rounded as
// Lerp rounds it. An unrotated quad's rows then only mix two of these rows, and each texture
// row is sampled once however many pixel rows use it.
void SampleRow(uint32_t* out, const int* cols, const uint64_t* weights, int n, const uint8_t* row) {
    int i = 0;
#if MUGLOO_AVX2
    if (UseAvx2()) i = SampleRowAvx2(out, cols, weights, n, row);
#endif
#if defined(__SSE2__)
    // Two pixels at a time in 16-bit lanes, each texel pair read at once where the two are
    // neighbours (all but clamped edge columns); every product and sum stays below 65536, so
    // the results equal Lerp's bit for bit.
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128),
                  full = _mm_set1_epi16(256);
    auto pair = [row](const int* c) {
        if (c[1] == c[0] + 4) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[0]));
        return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(Load(row + c[0]))),
                                  _mm_cvtsi32_si128(static_cast<int>(Load(row + c[1]))));
    };
    for (; i + 2 <= n; i += 2) {
        const int* c = cols + 3 * i;
        // [left0 left1 right0 right1]
        const __m128i q =
            _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(c), pair(c + 3)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i));
        const __m128i sum = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), _mm_sub_epi16(full, w)),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), w)),
            round);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm_srli_epi16(sum, 8), zero));
    }
#else
    (void)weights;
#endif
    for (; i < n; ++i) {
        const int* c = cols + 3 * i;
        out[i] = Lerp(Load(row + c[0]), Load(row + c[1]), static_cast<uint32_t>(c[2]));
    }
}

// Puts the span of samples a (mixed with b by wv / 256 when b is given, the vertical half of
// the filter) over the n pixels at d, after the tint: the same results as Lerp and Over.
void BlendSpan(uint8_t* d, const uint32_t* a, const uint32_t* b, uint32_t wv, int n,
               const Tint& t) {
    int i = 0;
#if MUGLOO_AVX2
    if (UseAvx2()) i = BlendSpanAvx2(d, a, b, wv, n, t);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
    const __m128i wb = _mm_set1_epi16(static_cast<short>(wv)),
                  wa = _mm_set1_epi16(static_cast<short>(256 - wv));
    const __m128i tint =
        _mm_setr_epi16(static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
                       static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                       static_cast<short>(t.b), static_cast<short>(t.a));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i max = _mm_set1_epi16(255);
    // Two pixels in 16-bit lanes: mixed, tinted and put over the destination's two pixels.
    auto two = [&](__m128i s, __m128i s2, __m128i dst) {
        if (b) {
            s = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, wa), _mm_mullo_epi16(s2, wb)),
                              round),
                8);
        }
        if (!t.identity) s = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, tint), round), 8);
        // The destination times (255 - alpha) / 255, rounded: (x + (x >> 8)) >> 8 of
        // x = d (255 - alpha) + 128, exact for these ranges.
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(max, alpha)), round);
        return _mm_add_epi16(s, _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8));
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i s2 =
            b ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)) : _mm_setzero_si128();
        // Nothing to put down: four clear texels (both rows) leave the pixels as they are.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, s2), zero)) == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(d + 4 * i);
        if (t.identity &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(s, b ? s2 : s), opaque),
                                              opaque)) == 0xFFFF) {
            // Four opaque samples (a mix of opaque rows is opaque) cover the pixels.
            if (b) {
                auto mix = [&](__m128i x, __m128i y) {
                    return _mm_srli_epi16(
                        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, wb)),
                                      round),
                        8);
                };
                s = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(s2, zero)),
                                     mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(s2, zero)));
            }
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(out);
        const __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(s2, zero),
                               _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(s2, zero),
                               _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t s = b ? Lerp(a[i], b[i], wv) : a[i];
        if (s) Over(d + 4 * i, s, t);
    }
}

// The part [lo, hi) of 0..n where lo <= (P + i dP) >> 16 < hi for a 16.16 sequence.
void InsideRange(int64_t P, int64_t dP, int n, int64_t lo, int64_t hi, int& first, int& last) {
    auto inside = [&](int i) {
        const int64_t v = (P + i * dP) >> 16;
        return v >= lo && v < hi;
    };
    if (dP == 0) {
        if (!inside(0)) last = first;
        return;
    }
    // Estimate the ends in floating point, then settle them exactly; the set is an interval.
    double a = (static_cast<double>(lo * 65536 - P)) / static_cast<double>(dP);
    double b = (static_cast<double>(hi * 65536 - P)) / static_cast<double>(dP);
    if (a > b) std::swap(a, b);
    first = std::max(first, static_cast<int>(std::clamp(std::floor(a), -1.0, n + 1.0)));
    last = std::min(last, static_cast<int>(std::clamp(std::ceil(b), -1.0, n + 1.0)) + 1);
    first = std::max(first, 0), last = std::min(last, n);
    while (first < last && !inside(first)) ++first;
    while (last > first && !inside(last - 1)) --last;
}

// The samples of a span of a rotated quad (texture coordinates step in both directions),
// premultiplied and untinted, for BlendSpan to put down.
void SpanGeneral(uint32_t* o, int n, const uint8_t* sp, int W, int H, int64_t U, int64_t V,
                 int64_t dU, int64_t dV, bool bilinear) {
    // Pixels whose whole texel square lies inside the texture need no clamping: find them.
    int first = 0, last = n;
    InsideRange(U, dU, n, 0, bilinear ? W - 1 : W, first, last);
    InsideRange(V, dV, n, 0, bilinear ? H - 1 : H, first, last);
    if (first >= last) first = last = n;
    const size_t pitch = static_cast<size_t>(W) * 4;
    for (int i = 0; i < n; ++i, ++o, U += dU, V += dV) {
        if (i == first) {
            // The inner part: no clamps.
            for (; i < last; ++i, ++o, U += dU, V += dV) {
                const uint8_t* q = sp + static_cast<size_t>(V >> 16) * pitch + (U >> 16) * 4;
                if (!bilinear) {
                    *o = Load(q);
                    continue;
                }
                const uint32_t wu = static_cast<uint32_t>((U >> 8) & 255),
                               wv = static_cast<uint32_t>((V >> 8) & 255);
                *o = Bilinear(Load(q), Load(q + 4), Load(q + pitch), Load(q + pitch + 4), wu, wv);
            }
            if (i >= n) break;
        }
        const int iu = static_cast<int>(U >> 16), iv = static_cast<int>(V >> 16);
        if (!bilinear) {
            *o = Load(
                sp +
                (static_cast<size_t>(std::clamp(iv, 0, H - 1)) * W + std::clamp(iu, 0, W - 1)) * 4);
            continue;
        }
        const int ua = std::clamp(iu, 0, W - 1) * 4, ub = std::clamp(iu + 1, 0, W - 1) * 4;
        const uint8_t* ra = sp + static_cast<size_t>(std::clamp(iv, 0, H - 1)) * pitch;
        const uint8_t* rb = sp + static_cast<size_t>(std::clamp(iv + 1, 0, H - 1)) * pitch;
        const uint32_t wu = static_cast<uint32_t>((U >> 8) & 255),
                       wv = static_cast<uint32_t>((V >> 8) & 255);
        *o = Bilinear(Load(ra + ua), Load(ra + ub), Load(rb + ua), Load(rb + ub), wu, wv);
    }
}
// The reduced copy of `tex` a quad samples, given the inverse of its parallelogram (s and t
// per pixel along x and y). Drawn at well under the texture's size in both directions, a
// reduced copy is sampled instead: bilinear filtering alone would skip texels and shimmer,
// and costs the same. The copy may then be enlarged a little (at most 1.75 / 2 texels a pixel).
int QuadLevel(const Texture& tex, const Vec2 uvs[4], float sx, float sy, float tx, float ty) {
    int level = 0;
    if (tex.filter != Texture::Filter::Bilinear) return level;
    const float w0 = static_cast<float>(tex.pixels().width),
                h0 = static_cast<float>(tex.pixels().height);
    const float us = (uvs[1].x - uvs[0].x) * w0, vs = (uvs[1].y - uvs[0].y) * h0;
    const float ut = (uvs[3].x - uvs[0].x) * w0, vt = (uvs[3].y - uvs[0].y) * h0;
    // Texels per target pixel along the target's x and y.
    const float perX = std::hypot(us * sx + ut * tx, vs * sx + vt * tx);
    const float perY = std::hypot(us * sy + ut * ty, vs * sy + vt * ty);
    for (float m = std::min(perX, perY); m >= 1.75f && level < Texture::kMaxLevel; m *= 0.5f)
        ++level;
    return level;
}

// Pixels [lo, hi) whose centres (pixel + 0.5) lie in [a, b], within [0, n).
void CentresIn(double a, double b, int n, int& lo, int& hi) {
    lo = static_cast<int>(std::clamp(std::ceil(a - 0.5), 0.0, static_cast<double>(n)));
    hi = static_cast<int>(std::clamp(std::floor(b - 0.5) + 1, 0.0, static_cast<double>(n)));
    if (hi < lo) hi = lo;
}

// Along one axis of an upright textured quad: the pixels [lo, hi) of 0..n whose samples take
// only texels of [o0, o1) (of a side of `size` texels) and whose centres are well inside the
// quad's side from p0 to p0 + e. The texture coordinate at a pixel centre c is
// t0 + dt (c - p0) / e, less half a texel when filtered. Margins (in texels and pixels) keep
// this inside what the fixed-point stepping of the drawing reaches.
void OpaqueSpan(double p0, double e, double t0, double dt, bool bilinear, int o0, int o1,
                int size, int n, int& lo, int& hi) {
    lo = hi = 0;
    if (o1 <= o0 || !(std::fabs(e) > 1e-6) || !(std::fabs(dt) > 0)) return;
    const double half = bilinear ? 0.5 : 0.0;
    const double margin = 0.02 + n / 100000.0;
    constexpr double kInf = 1e30;
    // The sample's first texel index must be in [o0, ...), its last in (..., o1): clamped
    // indices at the texture's edges stay inside when the rectangle reaches them.
    const double tlo = o0 == 0 ? -kInf : o0 + margin;
    const double thi = o1 == size ? kInf : (bilinear ? o1 - 1 : o1) - margin;
    if (tlo >= thi) return;
    // Pixel centres for those coordinates, and inside the quad.
    const double k = dt / e;
    double a = p0 + (tlo + half - t0) / k, b = p0 + (thi + half - t0) / k;
    if (a > b) std::swap(a, b);
    const double q0 = std::min(p0, p0 + e) + 0.01, q1 = std::max(p0, p0 + e) - 0.01;
    a = std::max(a, q0), b = std::min(b, q1);
    if (!(a < b)) return;
    CentresIn(a, b, n, lo, hi);
}
}  // namespace

void RenderContext::UseWideVectors(bool on) {
#if MUGLOO_AVX2
    g_avx2.store(on && __builtin_cpu_supports("avx2") ? 1 : 0, std::memory_order_relaxed);
#else
    (void)on;
#endif
}

bool RenderContext::Cover(const DrawCommand& c, Rect& out) {
    // Pixels of the surface (y down), then turned into pass pixels.
    const float ox = c.origin.x, oy = c.origin.y, th = static_cast<float>(c.targetH);
    if (ox != std::floor(ox) || oy != std::floor(oy) || c.w <= 0 || c.targetH <= 0) return false;
    auto X = [&](float x) { return x - ox; };
    auto FlipY = [&](float y) { return th - (y - oy); };
    const int sw = c.w, sh = c.targetH;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A solid rectangle of an opaque colour, as DirectFill covers it.
    auto solid = [&](float l, float t, float r, float b) {
        if (ToSdl(c.color).a != 255) return false;
        if (!(l < 1e7f && r > -1e7f && t < 1e7f && b > -1e7f)) return false;
        // The pixels whose centres are inside, as DirectFill takes them.
        x0 = std::max(0, static_cast<int>(std::ceil(std::max(l, -1e7f) - 0.5f)));
        x1 = std::min(sw, static_cast<int>(std::ceil(std::min(r, 1e7f) - 0.5f)));
        y0 = std::max(0, static_cast<int>(std::ceil(std::max(t, -1e7f) - 0.5f)));
        y1 = std::min(sh, static_cast<int>(std::ceil(std::min(b, 1e7f) - 0.5f)));
        return true;
    };
    switch (c.kind) {
        case DrawCommand::Kind::Clear:
            // A clear replaces the pixels whatever its colour.
            x0 = 0, y0 = 0, x1 = sw, y1 = sh;
            break;
        case DrawCommand::Kind::FillRect:
            if (!solid(X(c.rect.x), FlipY(c.rect.y + c.rect.height), X(c.rect.x + c.rect.width),
                       FlipY(c.rect.y)))
                return false;
            break;
        case DrawCommand::Kind::Quad: {
            if (c.points.size() != 4 || c.uvs.size() != 4) return false;
            const Vec2* p = c.points.data();
            const Vec2* q = c.uvs.data();
            const bool rows =
                p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
            if (!c.tex) {
                const bool cols =
                    p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y;
                if (!(rows || cols)) return false;
                if (!solid(X(std::min(p[0].x, p[2].x)), FlipY(std::max(p[0].y, p[2].y)),
                           X(std::max(p[0].x, p[2].x)), FlipY(std::min(p[0].y, p[2].y))))
                    return false;
                break;
            }
            // A texture drawn upright, untranslucent (the tint keeps alpha), from its pixels
            // in memory: its opaque texels come out opaque, whatever was under them.
            if (!rows || !(q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x &&
                           q[1].x == q[2].x))
                return false;
            if (c.color.a < 1 || c.tex->pixels().empty()) return false;
            for (const Vec2& v : c.points)
                if (!(std::fabs(v.x) < 1e7f && std::fabs(v.y) < 1e7f)) return false;
            // As DirectQuad sets the quad up.
            const float p0x = X(p[0].x), p0y = FlipY(p[0].y);
            const float e1x = X(p[1].x) - p0x, e1y = FlipY(p[1].y) - p0y;
            const float e2x = X(p[3].x) - p0x, e2y = FlipY(p[3].y) - p0y;
            const float det = e1x * e2y - e2x * e1y;
            // (Small quads hide too little to be worth finding the texture's opaque texels.)
            if (!(std::fabs(det) >= kMinCoverArea)) return false;
            const float sx = e2y / det, sy = -e2x / det, tx = -e1y / det, ty = e1x / det;
            const int level = QuadLevel(*c.tex, q, sx, sy, tx, ty);
            const Bitmap& src = c.tex->Premultiplied(level);
            const bool bilinear = c.tex->filter == Texture::Filter::Bilinear;
            const double tw = src.width, tht = src.height;
            // The opaque texels within the part sampled (and a texel around it, which
            // filtering reaches at the edges).
            const double ua = std::min(q[0].x, q[1].x) * tw, ub = std::max(q[0].x, q[1].x) * tw;
            const double va = std::min(q[0].y, q[3].y) * tht, vb = std::max(q[0].y, q[3].y) * tht;
            if (!(ua > -1e7 && ub < 1e7 && va > -1e7 && vb < 1e7)) return false;
            const Texture::TexelRect o = c.tex->OpaqueRect(
                level, {static_cast<int>(std::floor(ua)) - 1, static_cast<int>(std::floor(va)) - 1,
                        static_cast<int>(std::ceil(ub)) + 1, static_cast<int>(std::ceil(vb)) + 1});
            OpaqueSpan(p0x, e1x, q[0].x * tw, (q[1].x - q[0].x) * tw, bilinear, o.x0, o.x1,
                       src.width, sw, x0, x1);
            OpaqueSpan(p0y, e2y, q[0].y * tht, (q[3].y - q[0].y) * tht, bilinear, o.y0, o.y1,
                       src.height, sh, y0, y1);
            break;
        }
        default:
            return false;
    }
    if (c.clipped && c.kind != DrawCommand::Kind::Clear) {
        // Only whole pixels of the clip.
        x0 = std::max(x0, static_cast<int>(std::ceil(X(c.clip.x))));
        x1 = std::min(x1, static_cast<int>(std::floor(X(c.clip.x + c.clip.width))));
        y0 = std::max(y0, static_cast<int>(std::ceil(FlipY(c.clip.y + c.clip.height))));
        y1 = std::min(y1, static_cast<int>(std::floor(FlipY(c.clip.y))));
    } else if (c.clipped) {
        // A clear inside a clip fills the clip's pixels, rounded outwards; inwards is safe.
        x0 = std::max(0, static_cast<int>(std::ceil(X(c.clip.x))));
        x1 = std::min(sw, static_cast<int>(std::floor(X(c.clip.x + c.clip.width))));
        y0 = std::max(0, static_cast<int>(std::ceil(FlipY(c.clip.y + c.clip.height))));
        y1 = std::min(sh, static_cast<int>(std::floor(FlipY(c.clip.y))));
    }
    if (x0 >= x1 || y0 >= y1) return false;
    // Surface rows y0..y1 from the top are pass pixels th - y1 .. th - y0 from the bottom.
    out = {static_cast<float>(x0) + ox, th - static_cast<float>(y1) + oy,
           static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    return true;
}

RenderContext::RenderContext(Renderer& renderer, int width, int height, const Camera* camera)
    : m_renderer(renderer),
      m_sdl(renderer.native()),
      m_w(width),
      m_h(height),
      m_targetH(height),
      m_camera(camera) {
    if (camera) {
        Vec3 p = camera->transform().position();
        m_camCenter = {p.x, p.y};
        float size = camera->orthographicSize > 1e-6f ? camera->orthographicSize : 1e-6f;
        m_ppu = static_cast<float>(height) / (2.0f * size);
        float aspect = camera->aspect > 0 ? camera->aspect : static_cast<float>(width) / height;
        m_ppuX = static_cast<float>(width) / (2.0f * size * aspect);
    }
    SDL_Texture* target = SDL_GetRenderTarget(m_sdl);
    m_list = renderer.screenList();
    if (m_list && target != renderer.screenTexture()) m_list = nullptr;
    if (m_list) return;  // nothing is drawn until the frame is replayed
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(m_sdl, nullptr);
    if (renderer.surface() && target == nullptr) m_direct = renderer.surface();
}

DrawCommand& RenderContext::Record(DrawCommand::Kind kind, Texture* tex, Color color) {
    DrawCommand& c = m_list->emplace_back();
    c.kind = kind;
    c.tex = tex;
    c.texVersion = tex ? tex->version() : 0;
    c.filter = tex ? static_cast<int>(tex->filter) : 0;
    c.color = color;
    c.clipped = !m_clips.empty();
    if (c.clipped) c.clip = m_clips.back();
    c.origin = m_origin;
    c.targetH = m_targetH;
    c.w = m_w;
    c.h = m_h;
    return c;
}

Rect RenderContext::Bounds(const DrawCommand& c) {
    const Rect all{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
    if (c.kind == DrawCommand::Kind::Clear) return all;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    if (c.kind == DrawCommand::Kind::FillRect) {
        add({c.rect.x, c.rect.y});
        add({c.rect.x + c.rect.width, c.rect.y + c.rect.height});
    }
    for (Vec2 p : c.points) add(p);
    // Filtering and edge rules reach a pixel past the shape; lines reach half their width.
    // Headless segments are swept as bands along their major axis, whose ends reach up to
    // √½ of the width past the end points at 45°.
    float grow = 2;
    if (c.kind == DrawCommand::Kind::Segments)
        grow += std::max(c.width, 1.0f) * 0.71f;
    else if (c.kind == DrawCommand::Kind::Polyline)
        grow += std::max(c.width, 1.0f) * 0.5f;
    if (!(x0 - grow > -1e7f && x1 + grow < 1e7f && y0 - grow > -1e7f && y1 + grow < 1e7f))
        return c.clipped ? c.clip : all;  // far off or broken: assume anywhere
    x0 = std::floor(x0 - grow), y0 = std::floor(y0 - grow);
    x1 = std::ceil(x1 + grow), y1 = std::ceil(y1 + grow);
    if (c.clipped) {
        x0 = std::max(x0, std::floor(c.clip.x)), y0 = std::max(y0, std::floor(c.clip.y));
        x1 = std::min(x1, std::ceil(c.clip.x + c.clip.width));
        y1 = std::min(y1, std::ceil(c.clip.y + c.clip.height));
    }
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool RenderContext::DrawsWithoutSdl(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Clear:
        case DrawCommand::Kind::FillRect:
        case DrawCommand::Kind::Segments:  // swept into the pixels, the band as their clip
            return true;
        case DrawCommand::Kind::Quad: {
            if (c.points.size() != 4 || c.uvs.size() != 4) return true;  // replays as nothing
            if (c.tex) return !c.tex->pixels().empty();
            const Vec2* p = c.points.data();
            return (p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) ||
                   (p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y) ||
                   Parallelogram(p);
        }
        default:
            return false;
    }
}

void RenderContext::Prepare(const DrawCommand& c) {
    if (m_list || !m_direct || c.kind != DrawCommand::Kind::Quad || !c.tex ||
        c.points.size() != 4 || c.uvs.size() != 4 || c.color.a <= 0)
        return;
    m_origin = c.origin;
    m_targetH = c.targetH;
    m_prepareOnly = true;
    DirectQuad(*c.tex, c.points.data(), c.uvs.data(), c.color);
    m_prepareOnly = false;
}

void RenderContext::Replay(const DrawCommand& c, const Rect* within) {
    if (m_list) return;
    if (m_detached && !DrawsWithoutSdl(c)) return;
    m_w = c.w;
    m_h = c.h;
    m_origin = c.origin;
    m_targetH = c.targetH;
    m_clips.clear();
    if (c.clipped) m_clips.push_back(c.clip);
    if (within) {
        if (m_clips.empty())
            m_clips.push_back(*within);
        else
            PushClip(*within);
    }
    ApplyClip();
    switch (c.kind) {
        case DrawCommand::Kind::Clear:
            Clear(c.color);
            break;
        case DrawCommand::Kind::Quad:
            if (c.points.size() == 4 && c.uvs.size() == 4)
                DrawQuad(c.tex, c.points.data(), c.uvs.data(), c.color);
            break;
        case DrawCommand::Kind::FillRect:
            FillRect(c.rect, c.color);
            break;
        case DrawCommand::Kind::Triangles:
            DrawTriangles(c.tex, c.points, c.hasUvs ? &c.uvs : nullptr, c.color);
            break;
        case DrawCommand::Kind::Segments:
            DrawSegments(c.points, c.color, c.width);
            break;
        case DrawCommand::Kind::Polyline:
            DrawPolyline(c.points, c.colors, c.width, c.loop);
            break;
    }
}

void RenderContext::Clear(Color color) {
    if (m_list) {
        DrawCommand& c = Record(DrawCommand::Kind::Clear, nullptr, color);
        c.clipped = false;
        return;
    }
    if (!m_clips.empty()) {
        // Only the clip: a fill that replaces the pixels.
        const Rect r = m_clips.back();
        if (m_direct &&
            DirectFill(X(r.x), FlipY(r.y + r.height), X(r.x + r.width), FlipY(r.y), color, true))
            return;
        if (m_detached) return;
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_sdl, c.r, c.g, c.b, c.a);
        SDL_FRect fr{X(r.x), FlipY(r.y + r.height), r.width, r.height};
        SDL_RenderFillRectF(m_sdl, &fr);
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
        return;
    }
    if (m_detached) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(m_sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_sdl);
}

void RenderContext::SetOrigin(Vec2 origin, int targetHeight) {
    m_origin = origin;
    m_targetH = targetHeight;
}

Vec2 RenderContext::WorldToPixel(Vec3 w) const {
    if (!m_camera) return {w.x, w.y};
    return {(w.x - m_camCenter.x) * m_ppuX + m_w * 0.5f,
            (w.y - m_camCenter.y) * m_ppu + m_h * 0.5f};
}

void RenderContext::DrawQuad(Texture* tex, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    if (color.a <= 0) return;
    if (m_list) {
        DrawCommand& c = Record(DrawCommand::Kind::Quad, tex, color);
        c.points.assign(corners, corners + 4);
        c.uvs.assign(uvs, uvs + 4);
        c.hasUvs = true;
        return;
    }
    if (tex && m_direct && DirectQuad(*tex, corners, uvs, color)) return;
    if (!tex && m_direct) {
        // An unrotated rectangle (either winding) is a solid fill.
        const Vec2* c = corners;
        const bool rows =
            c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
        const bool cols =
            c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
        if (rows || cols) {
            const float l = X(std::min(c[0].x, c[2].x)), r = X(std::max(c[0].x, c[2].x));
            const float t = FlipY(std::max(c[0].y, c[2].y)), b = FlipY(std::min(c[0].y, c[2].y));
            if (DirectFill(l, t, r, b, color)) return;
        } else if (Parallelogram(c) && DirectSolidQuad(c, color)) {
            return;
        }
    }
    if (m_detached) return;  // (not drawn without SDL: never replayed here)
    SDL_Texture* t = tex ? tex->Native(m_renderer) : nullptr;
    if (tex && !t) return;
    SDL_Color c = ToSdl(color);
    if (t && CopyUpright(*tex, t, corners, uvs, c)) return;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {X(corners[i].x), FlipY(corners[i].y)};
        v[i].color = c;
        v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    if (t) {
        // The software renderer may leave a quad's vertex colour as the texture's colour mod;
        // reset it before every use.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_RenderGeometry(m_sdl, t, v, 4, kIdx, 6);
}

void RenderContext::FillRect(Rect r, Color color) {
    if (color.a <= 0) return;
    if (m_list) {
        Record(DrawCommand::Kind::FillRect, nullptr, color).rect = r;
        return;
    }
    if (m_direct && DirectFill(X(r.x), FlipY(r.y + r.height), X(r.x + r.width), FlipY(r.y), color))
        return;
    if (m_detached) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(m_sdl, c.r, c.g, c.b, c.a);
    SDL_FRect fr{X(r.x), FlipY(r.y + r.height), r.width, r.height};
    SDL_RenderFillRectF(m_sdl, &fr);
}

void RenderContext::DrawTriangles(Texture* tex, const std::vector<Vec2>& points,
                                  const std::vector<Vec2>* uvs, Color color) {
    if (color.a <= 0 || points.size() < 3) return;
    if (m_list) {
        DrawCommand& c = Record(DrawCommand::Kind::Triangles, tex, color);
        c.points = points;
        c.hasUvs = uvs != nullptr;
        if (uvs) c.uvs = *uvs;
        return;
    }
    SDL_Texture* t = tex ? tex->Native(m_renderer) : nullptr;
    if (tex && !t) return;
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> v(points.size() - points.size() % 3);
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].position = {X(points[i].x), FlipY(points[i].y)};
        v[i].color = c;
        v[i].tex_coord =
            (uvs && i < uvs->size()) ? SDL_FPoint{(*uvs)[i].x, (*uvs)[i].y} : SDL_FPoint{0, 0};
    }
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_RenderGeometry(m_sdl, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void RenderContext::DrawSegments(const std::vector<Vec2>& pairs, Color color, float widthPx) {
    if (color.a <= 0 || pairs.size() < 2) return;
    if (m_list) {
        DrawCommand& c = Record(DrawCommand::Kind::Segments, nullptr, color);
        c.points = pairs;
        c.width = widthPx;
        return;
    }
    if (m_direct && DirectSegments(pairs, color, widthPx)) return;
    if (m_detached) return;  // (not drawn without SDL: never replayed here)
    SDL_Color c = ToSdl(color);
    const size_t n = pairs.size() / 2;
    if (widthPx <= 1.5f) {
        SDL_SetRenderDrawColor(m_sdl, c.r, c.g, c.b, c.a);
        for (size_t i = 0; i < n; ++i)
            SDL_RenderDrawLineF(m_sdl, X(pairs[2 * i].x), FlipY(pairs[2 * i].y),
                                X(pairs[2 * i + 1].x), FlipY(pairs[2 * i + 1].y));
        return;
    }
    // Thick segments become one batch of quads.
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(n * 4);
    idx.reserve(n * 6);
    const float h = widthPx * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pairs[2 * i], b = pairs[2 * i + 1];
        Vec2 d = b - a;
        float len = d.magnitude();
        if (len < 1e-4f) continue;
        Vec2 nrm{-d.y / len * h, d.x / len * h};
        int base = static_cast<int>(v.size());
        for (Vec2 p : {a + nrm, b + nrm, b - nrm, a - nrm})
            v.push_back({{X(p.x), FlipY(p.y)}, c, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (!v.empty())
        SDL_RenderGeometry(m_sdl, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
}

void RenderContext::DrawPolyline(const std::vector<Vec2>& pts, const std::vector<Color>& colors,
                                 float widthPx, bool loop) {
    if (pts.size() < 2 || colors.empty()) return;
    if (m_list) {
        DrawCommand& c = Record(DrawCommand::Kind::Polyline, nullptr, Color::white());
        c.points = pts;
        c.colors = colors;
        c.width = widthPx;
        c.loop = loop;
        return;
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const float h = std::max(widthPx, 1.0f) * 0.5f;
    const size_t segs = loop ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 d = b - a;
        float len = d.magnitude();
        if (len < 1e-4f) continue;
        Vec2 nrm{-d.y / len * h, d.x / len * h};
        SDL_Color ca = ToSdl(colors[i % colors.size()]);
        SDL_Color cb = ToSdl(colors[(i + 1) % pts.size() % colors.size()]);
        int base = static_cast<int>(v.size());
        v.push_back({{X((a + nrm).x), FlipY((a + nrm).y)}, ca, {0, 0}});
        v.push_back({{X((b + nrm).x), FlipY((b + nrm).y)}, cb, {0, 0}});
        v.push_back({{X((b - nrm).x), FlipY((b - nrm).y)}, cb, {0, 0}});
        v.push_back({{X((a - nrm).x), FlipY((a - nrm).y)}, ca, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (!v.empty())
        SDL_RenderGeometry(m_sdl, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
}

bool RenderContext::CopyUpright(const Texture& tex, SDL_Texture* t, const Vec2 corners[4],
                                const Vec2 uvs[4], SDL_Color c) {
    const Vec2* p = corners;
    const Vec2* q = uvs;
    // Corner 0 -> 1 along x, 0 -> 3 along y, texture coordinates likewise.
    if (!(p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x &&
          q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x))
        return false;
    const float W = static_cast<float>(tex.width()), H = static_cast<float>(tex.height());
    // SDL copies whole texels: texture coordinates must fall on texel edges.
    float texel[4] = {q[0].x * W, q[1].x * W, q[0].y * H, q[3].y * H};
    for (float& v : texel) {
        const float r = std::round(v);
        if (!(std::fabs(v - r) < 1e-3f)) return false;
        v = r;
    }
    float x0 = X(p[0].x), x1 = X(p[1].x), y0 = FlipY(p[0].y), y1 = FlipY(p[3].y);
    float u0 = texel[0], u1 = texel[1], v0 = texel[2], v1 = texel[3];
    int flip = SDL_FLIP_NONE;
    if (x1 < x0) std::swap(x0, x1), std::swap(u0, u1);
    if (y1 < y0) std::swap(y0, y1), std::swap(v0, v1);
    if (u1 < u0) std::swap(u0, u1), flip |= SDL_FLIP_HORIZONTAL;
    if (v1 < v0) std::swap(v0, v1), flip |= SDL_FLIP_VERTICAL;
    // No area, far off or broken (NaN) positions: nothing to draw.
    if (!(x1 - x0 > 0 && y1 - y0 > 0 && x0 > -1e7f && x1 < 1e7f && y0 > -1e7f && y1 < 1e7f))
        return true;
    if (u1 - u0 < 1 || v1 - v0 < 1 || u0 < 0 || v0 < 0 || u1 > W || v1 > H) return false;
    const SDL_Rect src{static_cast<int>(u0), static_cast<int>(v0), static_cast<int>(u1 - u0),
                       static_cast<int>(v1 - v0)};
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_RenderCopyExF(m_sdl, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

bool RenderContext::DirectQuad(Texture& tex, const Vec2 corners[4], const Vec2 uvs[4],
                               Color color) {
    if (tex.pixels().empty()) return false;
    SDL_Surface* dst = m_direct;
    // Parallelogram P(s, t) = p0 + s e1 + t e2 in surface pixels (y down).
    const float p0x = X(corners[0].x), p0y = FlipY(corners[0].y);
    const float e1x = X(corners[1].x) - p0x, e1y = FlipY(corners[1].y) - p0y;
    const float e2x = X(corners[3].x) - p0x, e2y = FlipY(corners[3].y) - p0y;
    const float det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-6f) return true;  // no area: nothing to draw
    // Inverse: s = (x e2y - y e2x) / det, t = (y e1x - x e1y) / det, with x, y from p0.
    const float sx = e2y / det, sy = -e2x / det, tx = -e1y / det, ty = e1x / det;
    const bool bilinear = tex.filter == Texture::Filter::Bilinear;
    const int level = QuadLevel(tex, uvs, sx, sy, tx, ty);
    const Bitmap& src = tex.Premultiplied(level);
    if (m_prepareOnly) return true;
    const float tw = static_cast<float>(src.width), th = static_cast<float>(src.height);
    const float u0 = uvs[0].x * tw, v0 = uvs[0].y * th;
    const float du_s = (uvs[1].x - uvs[0].x) * tw, dv_s = (uvs[1].y - uvs[0].y) * th;
    const float du_t = (uvs[3].x - uvs[0].x) * tw, dv_t = (uvs[3].y - uvs[0].y) * th;

    // Pixel bounds: the quad's box inside the surface and the clip.
    float minX = p0x, maxX = p0x, minY = p0y, maxY = p0y;
    for (float x : {p0x + e1x, p0x + e2x, p0x + e1x + e2x})
        minX = std::min(minX, x), maxX = std::max(maxX, x);
    for (float y : {p0y + e1y, p0y + e2y, p0y + e1y + e2y})
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    // Far off-screen or broken (NaN) positions draw nothing rather than overflow the casts.
    if (!(minX < 1e7f && maxX > -1e7f && minY < 1e7f && maxY > -1e7f)) return true;
    minX = std::max(minX, -1e7f), maxX = std::min(maxX, 1e7f);
    minY = std::max(minY, -1e7f), maxY = std::min(maxY, 1e7f);
    int cx0 = 0, cy0 = 0, cx1 = dst->w, cy1 = dst->h;
    if (!m_clips.empty()) {
        Rect c = m_clips.back();
        cx0 = std::max(cx0, static_cast<int>(std::floor(X(c.x))));
        cx1 = std::min(cx1, static_cast<int>(std::ceil(X(c.x + c.width))));
        cy0 = std::max(cy0, static_cast<int>(std::floor(FlipY(c.y + c.height))));
        cy1 = std::min(cy1, static_cast<int>(std::ceil(FlipY(c.y))));
    }
    const int sx0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int sx1 = std::min(dst->w, static_cast<int>(std::ceil(maxX)));
    const int x0 = std::max(cx0, sx0), x1 = std::min(cx1, sx1);
    const int y0 = std::max(cy0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(cy1, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1) return true;

    // Earlier queued SDL drawing must land first.
    if (!m_detached) SDL_RenderFlush(m_sdl);
    // Sampled rows are only reused within one quad (the texture's pixels may change between
    // draws at the same address).
    m_rows[0].index = m_rows[1].index = -1;
    auto factor = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 256); };
    const uint32_t ca = factor(color.a);
    auto times = [ca](uint32_t c) { return (c * ca + 128) >> 8; };
    const Tint tint{
        times(factor(color.r)), times(factor(color.g)), times(factor(color.b)), ca,
        ca == 256 && factor(color.r) == 256 && factor(color.g) == 256 && factor(color.b) == 256};
    const int W = src.width, H = src.height;
    const uint8_t* sp = src.rgba.data();
    // pixman views of the texture and the surface, made on first use by a span.
    struct Pixman {
        pixman_image_t* src = nullptr;
        pixman_image_t* dst = nullptr;
        bool failed = false;
        bool Ready(SDL_Surface* d, const Bitmap& s) {
            if (src && dst) return true;
            if (failed || d->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(d))
                return false;
            // Only read: pixman takes a non-const pointer for either role.
            src = pixman_image_create_bits(
                PIXMAN_a8b8g8r8, s.width, s.height,
                reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(s.rgba.data())), s.width * 4);
            dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, d->w, d->h,
                                           static_cast<uint32_t*>(d->pixels), d->pitch);
            failed = !src || !dst;
            return !failed;
        }
        ~Pixman() {
            if (src) pixman_image_unref(src);
            if (dst) pixman_image_unref(dst);
        }
    } pm;
    // Texel-for-pixel rows go to pixman in runs: a rectangle of rows that start at the same
    // column and take consecutive texture rows is one call.
    struct Run {
        int xs = 0, xe = 0, iu = 0, iv = 0, y = 0, rows = 0;
    } run;
    auto flush = [&] {
        if (run.rows > 0)
            pixman_image_composite32(PIXMAN_OP_OVER, pm.src, nullptr, pm.dst, run.iu, run.iv, 0, 0,
                                     run.xs, run.y, run.xe - run.xs, run.rows);
        run.rows = 0;
    };
    auto* base = static_cast<uint8_t*>(dst->pixels);
    for (int y = y0; y < y1; ++y) {
        const float ry = y + 0.5f - p0y;
        // s and t along the row are linear in x; find where both lie in [0, 1).
        // The span is found within the surface, not the clip, and then cut to the clip: the
        // texture steps start at the same pixel whatever the clip, so a part redrawn inside a
        // clip matches the whole drawn without one.
        float lo = static_cast<float>(sx0), hi = static_cast<float>(sx1);
        LimitSpan(sx, sy * ry, p0x, lo, hi);
        LimitSpan(tx, ty * ry, p0x, lo, hi);
        const int xa = static_cast<int>(std::clamp(lo, float(sx0), float(sx1)));
        const int xb = static_cast<int>(std::clamp(hi, float(sx0), float(sx1)));
        const int xs = std::max(xa, x0), xe = std::min(xb, x1);
        uint8_t* row = base + static_cast<size_t>(y) * dst->pitch;
        if (xs >= xe) continue;
        // Texture coordinates step linearly along the row: 16.16 fixed point, minus half a
        // texel so that integer parts index the top-left texel of the bilinear square.
        const float rx0 = xa + 0.5f - p0x;
        const float s0 = sx * rx0 + sy * ry, t0 = tx * rx0 + ty * ry;
        const float uStart = u0 + du_s * s0 + du_t * t0, vStart = v0 + dv_s * s0 + dv_t * t0;
        const float dudx = du_s * sx + du_t * tx, dvdx = dv_s * sx + dv_t * tx;
        const float half = bilinear ? 0.5f : 0.0f;
        // Starts round to the nearest 1/256 texel (the weights' precision) and steps to the
        // nearest 1/65536, so that float error cannot push a texel-centre sample just below
        // its texel (a 1:1 draw would then blur by a whole texel).
        const int64_t dU = Round(dudx * 65536.0f), dV = Round(dvdx * 65536.0f);
        const int64_t U = Round((uStart - half) * 256.0f) * 256 + (xs - xa) * dU;
        const int64_t V = Round((vStart - half) * 256.0f) * 256 + (xs - xa) * dV;
        uint8_t* d = row + static_cast<size_t>(xs) * 4;
        // (Point sampling takes texel after texel at this step; bilinear only when the
        // samples fall on texel centres, with no weight to the neighbours.)
        if (tint.identity && dU == 65536 && dV == 0 &&
            (!bilinear || ((U & 0xFFFF) == 0 && (V & 0xFFFF) == 0))) {
            // Texel for pixel, untinted (backdrops drawn at screen size): pixman's over, many
            // pixels at a time, opaque ones copied; the same rounding as Over.
            const int iu = static_cast<int>(U >> 16), iv = static_cast<int>(V >> 16);
            if (iu >= 0 && iu + (xe - xs) <= W && iv >= 0 && iv < H && pm.Ready(dst, src)) {
                if (!(run.rows > 0 && run.xs == xs && run.xe == xe && run.iu == iu &&
                      run.iv + run.rows == iv && run.y + run.rows == y)) {
                    flush();
                    run = {xs, xe, iu, iv, y, 0};
                }
                ++run.rows;
                continue;
            }
        }
        flush();
        if (dV == 0) {
            // The usual unrotated case: one source row pair for the whole span, and per-column
            // texel offsets and weights shared by every row with the same start and step.
            const int iv = static_cast<int>(V >> 16);
            const uint32_t wv = bilinear ? static_cast<uint32_t>((V >> 8) & 255) : 0;
            const int va = std::clamp(iv, 0, H - 1), vb = std::clamp(iv + 1, 0, H - 1);
            const uint8_t* rowA = sp + static_cast<size_t>(va) * W * 4;
            const uint8_t* rowB = sp + static_cast<size_t>(vb) * W * 4;
            if (m_colKey != ColumnKey{sp, W, U, dU, xe - xs, bilinear}) {
                m_colKey = {sp, W, U, dU, xe - xs, bilinear};
                m_rows[0].index = m_rows[1].index = -1;
                m_cols.resize(static_cast<size_t>(xe - xs) * 3);
                m_colWeights.resize(static_cast<size_t>(xe - xs));
                int64_t u = U;
                for (size_t i = 0; i < m_cols.size(); i += 3, u += dU) {
                    const int iu = static_cast<int>(u >> 16);
                    m_cols[i] = std::clamp(iu, 0, W - 1) * 4;
                    m_cols[i + 1] = std::clamp(iu + 1, 0, W - 1) * 4;
                    m_cols[i + 2] = bilinear ? static_cast<int>((u >> 8) & 255) : 0;
                    m_colWeights[i / 3] =
                        static_cast<uint64_t>(m_cols[i + 2]) * 0x0001000100010001ull;
                }
            }
            // The two texture rows sampled at the columns, each once per quad; then mixed.
            const int n = xe - xs;
            auto sampled = [&](int index, const uint8_t* texRow, int other) {
                for (int k = 0; k < 2; ++k)
                    if (m_rows[k].index == index) return k;
                const int k = m_rows[0].index == other ? 1 : 0;
                m_rows[k].index = index;
                m_rows[k].texels.resize(static_cast<size_t>(n));
                SampleRow(m_rows[k].texels.data(), m_cols.data(), m_colWeights.data(), n, texRow);
                return k;
            };
            const int ka = sampled(va, rowA, -1);
            const int kb = wv ? sampled(vb, rowB, va) : -1;
            BlendSpan(d, m_rows[ka].texels.data(), kb >= 0 ? m_rows[kb].texels.data() : nullptr, wv,
                      n, tint);
        } else {
            m_samples.resize(static_cast<size_t>(xe - xs));
            SpanGeneral(m_samples.data(), xe - xs, sp, W, H, U, V, dU, dV, bilinear);
            BlendSpan(d, m_samples.data(), nullptr, 0, xe - xs, tint);
        }
    }
    flush();
    return true;
}

bool RenderContext::DirectSolidQuad(const Vec2 corners[4], Color color) {
    SDL_Surface* dst = m_direct;
    if (!dst || dst->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(dst)) return false;
    // Parallelogram P(s, t) = p0 + s e1 + t e2 in surface pixels (y down), as DirectQuad.
    const float p0x = X(corners[0].x), p0y = FlipY(corners[0].y);
    const float e1x = X(corners[1].x) - p0x, e1y = FlipY(corners[1].y) - p0y;
    const float e2x = X(corners[3].x) - p0x, e2y = FlipY(corners[3].y) - p0y;
    const float det = e1x * e2y - e2x * e1y;
    if (!(std::fabs(det) >= 1e-6f)) return true;  // no area (or broken): nothing to draw
    const float sx = e2y / det, sy = -e2x / det, tx = -e1y / det, ty = e1x / det;
    float minX = p0x, maxX = p0x, minY = p0y, maxY = p0y;
    for (float x : {p0x + e1x, p0x + e2x, p0x + e1x + e2x})
        minX = std::min(minX, x), maxX = std::max(maxX, x);
    for (float y : {p0y + e1y, p0y + e2y, p0y + e1y + e2y})
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    // Far off-screen or broken (NaN) positions draw nothing.
    if (!(minX < 1e7f && maxX > -1e7f && minY < 1e7f && maxY > -1e7f)) return true;
    int cx0, cy0, cx1, cy1;
    ClipPixels(cx0, cy0, cx1, cy1);
    const int sx0 = std::max(0, static_cast<int>(std::floor(std::max(minX, -1e7f))));
    const int sx1 = std::min(dst->w, static_cast<int>(std::ceil(std::min(maxX, 1e7f))));
    const int x0 = std::max(cx0, sx0), x1 = std::min(cx1, sx1);
    const int y0 = std::max(cy0, static_cast<int>(std::floor(std::max(minY, -1e7f))));
    const int y1 = std::min(cy1, static_cast<int>(std::ceil(std::min(maxY, 1e7f))));
    if (x0 >= x1 || y0 >= y1) return true;
    if (!m_detached) SDL_RenderFlush(m_sdl);
    // The colour as SDL quantises a vertex colour, premultiplied, as DirectFill puts it down.
    const SDL_Color c8 = ToSdl(color);
    auto premul = [&](uint32_t v) { return (v * c8.a + 127) / 255; };
    const uint32_t px = premul(c8.r) | premul(c8.g) << 8 | premul(c8.b) << 16 |
                        static_cast<uint32_t>(c8.a) << 24;
    auto* base = static_cast<uint8_t*>(dst->pixels);
    for (int y = y0; y < y1; ++y) {
        const float ry = y + 0.5f - p0y;
        // Found within the surface, then cut to the clip: the same pixels whatever the clip.
        float lo = static_cast<float>(sx0), hi = static_cast<float>(sx1);
        LimitSpan(sx, sy * ry, p0x, lo, hi);
        LimitSpan(tx, ty * ry, p0x, lo, hi);
        const int xs = std::max(static_cast<int>(std::clamp(lo, float(sx0), float(sx1))), x0);
        const int xe = std::min(static_cast<int>(std::clamp(hi, float(sx0), float(sx1))), x1);
        uint8_t* d = base + static_cast<size_t>(y) * dst->pitch + static_cast<size_t>(xs) * 4;
        for (int x = xs; x < xe; ++x, d += 4) BlendSolid(d, px);
    }
    return true;
}

bool RenderContext::DirectSegments(const std::vector<Vec2>& pairs, Color color, float widthPx) {
    SDL_Surface* dst = m_direct;
    if (!dst || dst->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(dst)) return false;
    int cx0, cy0, cx1, cy1;
    ClipPixels(cx0, cy0, cx1, cy1);
    if (cx0 >= cx1 || cy0 >= cy1) return true;
    // Earlier queued SDL drawing must land first.
    if (!m_detached) SDL_RenderFlush(m_sdl);
    // The premultiplied colour at each coverage in 1/256.
    const SDL_Color c8 = ToSdl(color);
    uint32_t src[257];
    for (uint32_t k = 0; k <= 256; ++k) {
        const uint32_t a = (c8.a * k + 128) >> 8;
        auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
        src[k] = pm(c8.r) | pm(c8.g) << 8 | pm(c8.b) << 16 | a << 24;
    }
#if defined(__SSE2__)
    // The straight colour with an opaque alpha, two pixels in 16-bit lanes (BlendCoverage4).
    const __m128i colour = _mm_setr_epi16(c8.r, c8.g, c8.b, 255, c8.r, c8.g, c8.b, 255);
    const __m128i alpha8 = _mm_set1_epi16(c8.a);
#endif
    uint8_t* const pixels = static_cast<uint8_t*>(dst->pixels);
    const int pitch = dst->pitch;
    const float width = std::max(widthPx, 1.0f);
    const float reach = width * 0.71f + 2;  // the band's reach past its ends (as in Bounds)
    const size_t n = pairs.size() / 2;
    // One segment inside the clip rows [cy0, cy1).
    // The band's ends across column i in 1/256 of a pixel and the part of the column the
    // segment spans; false when the band misses the clip there.
    struct Column {
        int lo8, hi8, span;
    };
    auto segment = [&](Vec2 a, Vec2 b, int top, int bottom) {
        // Sweep along the major axis u, one pixel at a time; across it (v) the band covers
        // the width stretched by the slope. Coverage is the band's overlap with each pixel.
        const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
        float u0 = steep ? a.y : a.x, v0 = steep ? a.x : a.y;
        float u1 = steep ? b.y : b.x, v1 = steep ? b.x : b.y;
        if (u1 < u0) std::swap(u0, u1), std::swap(v0, v1);
        const float du = u1 - u0, dv = v1 - v0;
        if (du < 1e-4f) return;
        const float slope = dv / du;
        const float half = 0.5f * width * std::sqrt(1 + slope * slope);
        const int uLo = steep ? top : cx0, uHi = steep ? bottom : cx1;
        const int vLo = steep ? cx0 : top, vHi = steep ? cx1 : bottom;
        if (std::max(v0, v1) + half < vLo || std::min(v0, v1) - half > vHi) return;
        const int iFirst = static_cast<int>(std::floor(u0));
        const int iLast = static_cast<int>(std::ceil(u1)) - 1;  // the column holding u1
        const int iBegin = std::max(uLo, iFirst), iEnd = std::min(uHi, iLast + 1);
        // Pixel i's step to its neighbour along v, so a column walks by adding.
        const ptrdiff_t stepU = steep ? pitch : 4, stepV = steep ? 4 : pitch;
        auto column = [&](int i, Column& c) {
            const float fi = static_cast<float>(i);
            const float uc = std::clamp(fi + 0.5f, u0, u1);
            const float vc = v0 + (uc - u0) * slope;
            // Clamped a pixel beyond the target: what lies further is not drawn anyway.
            const float lo = std::max(vc - half, vLo - 1.0f), hi = std::min(vc + half, vHi + 1.0f);
            if (hi <= static_cast<float>(vLo) || lo >= static_cast<float>(vHi)) return false;
            // The part of this column the segment spans (less than 1 only at its ends), and
            // the band's ends in 1/256 of a pixel.
            c.span = 256;
            if (i == iFirst || i == iLast) {
                const float fu = std::min(fi + 1, u1) - std::max(fi, u0);
                c.span = fu >= 1 ? 256 : static_cast<int>(fu * 256 + 0.5f);
            }
            constexpr float kBias = 16384;  // keeps the values positive, so truncation floors
            c.lo8 = static_cast<int>((lo + kBias) * 256) - static_cast<int>(kBias * 256);
            c.hi8 = static_cast<int>((hi + kBias) * 256) - static_cast<int>(kBias * 256);
            return true;
        };
        // Pixel by pixel: column i's pixels inside the clip.
        auto sweep = [&](int i, const Column& c) {
            const int jFirst = c.lo8 >> 8, jLast = (c.hi8 - 1) >> 8;
            uint8_t* const col = pixels + i * stepU;
            auto put = [&](int j, int cover8) {
                const int k = c.span == 256 ? cover8 : (cover8 * c.span + 128) >> 8;
                if (k > 0 && j >= vLo && j < vHi) BlendSolid(col + j * stepV, src[k]);
            };
            if (jFirst == jLast) {
                put(jFirst, c.hi8 - c.lo8);
                return;
            }
            // The band's two edge pixels are partly covered; those between are whole.
            put(jFirst, 256 - (c.lo8 & 255));
            put(jLast, ((c.hi8 - 1) & 255) + 1);
            const int j0 = std::max(vLo, jFirst + 1), jEnd = std::min(vHi, jLast);
            uint8_t* d = col + static_cast<ptrdiff_t>(j0) * stepV;
            for (int j = j0; j < jEnd; ++j, d += stepV) BlendSolid(d, src[c.span]);
        };
        int i = iBegin;
#if defined(__SSE2__)
        if (!steep) {
            // Four columns at once: a row of the four is four neighbouring pixels, whose
            // coverages are worked out and blended together.
            for (; i + 4 <= iEnd; i += 4) {
                if (i <= iFirst || i + 3 >= iLast) {  // an end column: span below 256
                    for (int k = i; k < i + 4; ++k)
                        if (Column c; column(k, c)) sweep(k, c);
                    continue;
                }
                Column c[4];
                int jMin = 1 << 30, jMax = -(1 << 30);
                for (int k = 0; k < 4; ++k) {
                    if (!column(i + k, c[k])) {
                        c[k].lo8 = c[k].hi8 = (vLo - 1) * 256;  // covers nothing
                        continue;
                    }
                    jMin = std::min(jMin, c[k].lo8 >> 8);
                    jMax = std::max(jMax, (c[k].hi8 - 1) >> 8);
                }
                jMin = std::max(jMin, vLo), jMax = std::min(jMax, vHi - 1);
                if (jMin > jMax) continue;
                if (jMax - jMin > 100) {  // very wide: the offsets below would not fit
                    for (int k = 0; k < 4; ++k)
                        if (c[k].hi8 > c[k].lo8) sweep(i + k, c[k]);
                    continue;
                }
                const int base = jMin * 256;
                auto lane = [&](int v) { return static_cast<short>(std::clamp(v - base, -512, 28000)); };
                const __m128i lo = _mm_setr_epi16(lane(c[0].lo8), lane(c[1].lo8), lane(c[2].lo8),
                                                  lane(c[3].lo8), 0, 0, 0, 0);
                const __m128i hi = _mm_setr_epi16(lane(c[0].hi8), lane(c[1].hi8), lane(c[2].hi8),
                                                  lane(c[3].hi8), 0, 0, 0, 0);
                uint8_t* d = pixels + static_cast<ptrdiff_t>(jMin) * pitch + i * 4;
                for (int j = jMin; j <= jMax; ++j, d += pitch) {
                    const __m128i r = _mm_set1_epi16(static_cast<short>((j - jMin) * 256));
                    const __m128i cover = _mm_max_epi16(
                        _mm_sub_epi16(_mm_min_epi16(hi, _mm_add_epi16(r, _mm_set1_epi16(256))),
                                      _mm_max_epi16(lo, r)),
                        _mm_setzero_si128());
                    BlendCoverage4(d, cover, alpha8, colour);
                }
            }
        } else {
            // A row of a steep band is a run of neighbouring pixels: four at a time.
            for (; i < iEnd; ++i) {
                Column c;
                if (!column(i, c)) continue;
                const int jFirst = std::max(vLo, c.lo8 >> 8);
                const int jLast = std::min(vHi - 1, (c.hi8 - 1) >> 8);
                uint8_t* const row = pixels + i * stepU;
                int j = jFirst;
                for (; j <= jLast && j + 4 <= vHi; j += 4) {
                    const int base = j * 256;
                    const __m128i lo = _mm_set1_epi16(
                        static_cast<short>(std::clamp(c.lo8 - base, -256, 1280)));
                    const __m128i hi = _mm_set1_epi16(
                        static_cast<short>(std::clamp(c.hi8 - base, -256, 1280)));
                    const __m128i r = _mm_setr_epi16(0, 256, 512, 768, 0, 0, 0, 0);
                    __m128i cover = _mm_max_epi16(
                        _mm_sub_epi16(_mm_min_epi16(hi, _mm_add_epi16(r, _mm_set1_epi16(256))),
                                      _mm_max_epi16(lo, r)),
                        _mm_setzero_si128());
                    if (c.span != 256)
                        cover = _mm_srli_epi16(
                            _mm_add_epi16(_mm_mullo_epi16(cover, _mm_set1_epi16(
                                                                     static_cast<short>(c.span))),
                                          _mm_set1_epi16(128)),
                            8);
                    BlendCoverage4(row + static_cast<ptrdiff_t>(j) * 4, cover, alpha8, colour);
                }
                if (j <= jLast) {
                    // The last pixels, by the edge of the clip.
                    Column rest = c;
                    rest.lo8 = std::max(c.lo8, j * 256);
                    if (rest.hi8 > rest.lo8) sweep(i, rest);
                }
            }
        }
#endif
        for (; i < iEnd; ++i)
            if (Column c; column(i, c)) sweep(i, c);
    };
    for (size_t s = 0; s < n; ++s) {
        const Vec2 a{X(pairs[2 * s].x), FlipY(pairs[2 * s].y)};
        const Vec2 b{X(pairs[2 * s + 1].x), FlipY(pairs[2 * s + 1].y)};
        // Far off or broken (NaN) positions draw nothing; neither do segments wholly above or
        // below the clip (a batch drawn in stripes meets most of its segments there).
        if (!(std::abs(a.x) < 1e7f && std::abs(a.y) < 1e7f && std::abs(b.x) < 1e7f &&
              std::abs(b.y) < 1e7f))
            continue;
        if (std::max(a.y, b.y) + reach < cy0 || std::min(a.y, b.y) - reach > cy1) continue;
        segment(a, b, cy0, cy1);
    }
    return true;
}

void RenderContext::ClipPixels(int& cx0, int& cy0, int& cx1, int& cy1) const {
    cx0 = 0, cy0 = 0, cx1 = m_direct ? m_direct->w : 0, cy1 = m_direct ? m_direct->h : 0;
    if (m_clips.empty()) return;
    const Rect c = m_clips.back();
    cx0 = std::max(cx0, static_cast<int>(std::floor(X(c.x))));
    cx1 = std::min(cx1, static_cast<int>(std::ceil(X(c.x + c.width))));
    cy0 = std::max(cy0, static_cast<int>(std::floor(FlipY(c.y + c.height))));
    cy1 = std::min(cy1, static_cast<int>(std::ceil(FlipY(c.y))));
}

bool RenderContext::DirectFill(float left, float top, float right, float bottom, Color color,
                               bool replace) {
    SDL_Surface* dst = m_direct;
    if (!dst || dst->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(dst)) return false;
    if (dst->w > 32767 || dst->h > 32767) return false;  // pixman rectangles are 16-bit
    // Far off-screen or broken (NaN) positions draw nothing.
    if (!(left < 1e7f && right > -1e7f && top < 1e7f && bottom > -1e7f)) return true;
    int cx0, cy0, cx1, cy1;
    ClipPixels(cx0, cy0, cx1, cy1);
    // Pixels whose centres are inside, as SDL's rasteriser covers them.
    const int x0 = std::max(cx0, static_cast<int>(std::ceil(std::max(left, -1e7f) - 0.5f)));
    const int x1 = std::min(cx1, static_cast<int>(std::ceil(std::min(right, 1e7f) - 0.5f)));
    const int y0 = std::max(cy0, static_cast<int>(std::ceil(std::max(top, -1e7f) - 0.5f)));
    const int y1 = std::min(cy1, static_cast<int>(std::ceil(std::min(bottom, 1e7f) - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return true;
    // Earlier queued SDL drawing must land first.
    if (!m_detached) SDL_RenderFlush(m_sdl);
    // The colour as SDL quantises a vertex colour, premultiplied in 16 bits for pixman.
    // pixman has SIMD solid fills for a8r8g8b8 only (a8b8g8r8 takes its generic path, about
    // six times slower): the surface is handed over as a8r8g8b8, with the colour's red and
    // blue swapped to match. Every channel of a solid fill is worked out on its own, so the
    // pixels are the same.
    const SDL_Color c8 = ToSdl(color);
    auto premul = [&](Uint8 v) { return static_cast<uint16_t>((v * c8.a + 127) / 255 * 257); };
    const pixman_color_t pc{premul(c8.b), premul(c8.g), premul(c8.r),
                            static_cast<uint16_t>(c8.a * 257)};
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, dst->w, dst->h,
                                                   static_cast<uint32_t*>(dst->pixels), dst->pitch);
    if (!img) return false;
    const pixman_rectangle16_t rect{static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                                    static_cast<uint16_t>(x1 - x0), static_cast<uint16_t>(y1 - y0)};
    if (replace) {
        // The colour as it stands (straight alpha), as SDL's clear writes it.
        const pixman_color_t raw{
            static_cast<uint16_t>(c8.b * 257), static_cast<uint16_t>(c8.g * 257),
            static_cast<uint16_t>(c8.r * 257), static_cast<uint16_t>(c8.a * 257)};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &raw, 1, &rect);
    } else {
        pixman_image_fill_rectangles(PIXMAN_OP_OVER, img, &pc, 1, &rect);
    }
    pixman_image_unref(img);
    return true;
}

Rect RenderContext::clip() const {
    return m_clips.empty() ? Rect{0, 0, static_cast<float>(m_w), static_cast<float>(m_h)}
                           : m_clips.back();
}

void RenderContext::PushClip(Rect r) {
    Rect c = clip();
    float x0 = std::max(c.x, r.x), y0 = std::max(c.y, r.y);
    float x1 = std::min(c.x + c.width, r.x + r.width),
          y1 = std::min(c.y + c.height, r.y + r.height);
    m_clips.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    ApplyClip();
}

void RenderContext::PopClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    ApplyClip();
}

void RenderContext::ApplyClip() {
    if (m_list || m_detached) return;  // replay applies each command's clip
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_sdl, nullptr);
        return;
    }
    Rect c = m_clips.back();
    int x0 = static_cast<int>(std::floor(X(c.x))),
        x1 = static_cast<int>(std::ceil(X(c.x + c.width)));
    int y0 = static_cast<int>(std::floor(FlipY(c.y + c.height)));
    int y1 = static_cast<int>(std::ceil(FlipY(c.y)));
    // An empty SDL clip rect means "no clipping"; keep a 1-pixel-off-screen rect instead.
    SDL_Rect sr{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (sr.w == 0 || sr.h == 0) sr = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_sdl, &sr);
}

}  // namespace engine

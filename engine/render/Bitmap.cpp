/*
 * Loads, converts, scales, crops and encodes pictures held as four RGBA bytes per pixel. Decode
 * reads format and size from the header itself, refuses what is unknown, too large or cut off, and
 * only then lets SDL_image decode as that one format. Load adds file reading, EXIF turning for
 * JPEG and an optional size limit. SVG files take one of two compile-time paths: drawn by librsvg
 * and Cairo, or scaled from a PNG made beforehand. Decoding failures are logged and come back as
 * nullopt.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <libexif/exif-data.h>
#ifndef MUGLOO_SVG_RASTERS
#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <new>

#include "engine/Debug.h"
#include "engine/Files.h"
#ifdef MUGLOO_SVG_RASTERS
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#endif

namespace engine {
namespace {

uint8_t ToByte(float v) {
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which is cut to 255.
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

// What a picture's header says, read before any decoder sees the bytes: the format (the
// SDL_image type name) and the pixel size the decoder would allocate. Only these formats are
// decoded; anything else is refused as unsupported.
struct Header {
    const char* type = nullptr;  // "PNG", "JPG", "GIF", "BMP", "TIF" or "WEBP"; null: unknown
    long long width = 0, height = 0;
    bool sized = false;  // the size was found
    bool whole = true;   // false: the data ends before the picture does (JPEG)
};

// A bounds-checked view of bytes it does not own. Reads past the end give 0, so the parsers call
// Has wherever a missing byte must be told from a zero one.
struct Reader {
    const uint8_t* p;
    size_t n;
    // Compares by subtraction because at + len could wrap around; testing at <= n first keeps n -
    // at from wrapping.
    bool Has(size_t at, size_t len) const { return at <= n && len <= n - at; }
    unsigned U8(size_t at) const { return at < n ? p[at] : 0; }
    // Lowest byte first: the bytes 34 12 (hex) give 0x1234 here and 0x3412 in Be.
    unsigned long long Le(size_t at, int bytes) const {
        unsigned long long v = 0;
        for (int k = bytes - 1; k >= 0; --k) v = v << 8 | U8(at + k);
        return v;
    }
    unsigned long long Be(size_t at, int bytes) const {
        unsigned long long v = 0;
        for (int k = 0; k < bytes; ++k) v = v << 8 | U8(at + k);
        return v;
    }
    bool Is(size_t at, const char* magic, size_t len) const {
        return Has(at, len) && std::memcmp(p + at, magic, len) == 0;
    }
};

void SizeJpeg(const Reader& r, Header& h) {
    // Markers up to the first frame header give the size; the entropy-coded scans after it
    // are walked to the end-of-image marker, which a cut-off file lacks.
    h.whole = false;
    // Skips the two-byte start-of-image marker that ReadHeader matched.
    size_t i = 2;
    while (i < r.n) {
        if (r.U8(i) != 0xff) {  // stray bytes between segments, as decoders tolerate
            ++i;
            continue;
        }
        while (i < r.n && r.U8(i) == 0xff) ++i;  // fill bytes
        if (i >= r.n) return;
        const unsigned m = r.U8(i++);
        if (m == 0xd9) {
            // An end marker that comes before any frame header does not make a whole picture.
            h.whole = h.sized;
            return;
        }
        // These markers stand alone, with no length after them; reading one would take picture
        // data for a length.
        if (m == 0x00 || m == 0x01 || m == 0xd8 || (m >= 0xd0 && m <= 0xd7)) continue;
        if (!r.Has(i, 2)) return;
        // The length counts its own two bytes but not the marker, so less than 2 is malformed.
        const size_t len = static_cast<size_t>(r.Be(i, 2));
        if (len < 2 || !r.Has(i, len)) return;
        // The codes 0xc0 to 0xcf are frame headers except for three: 0xc4 holds Huffman tables,
        // 0xc8 is reserved and 0xcc sets arithmetic coding.
        const bool sof = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
        if (sof && !h.sized && len >= 7) {
            // A precision byte follows the length, which puts the height at 3 and the width at 5;
            // len >= 7 ensures that both lie inside the segment.
            h.height = static_cast<long long>(r.Be(i + 3, 2));
            h.width = static_cast<long long>(r.Be(i + 5, 2));
            h.sized = true;
        }
        i += len;
        if (m != 0xda) continue;
        // Scan data: 0xff is followed by 0x00 (a stuffed byte), a restart marker or a marker
        // that ends the scan.
        for (;;) {
            // Each step keeps i at or below r.n, so the length passed here cannot wrap.
            const void* ff = std::memchr(r.p + i, 0xff, r.n - i);
            if (!ff) return;
            i = static_cast<size_t>(static_cast<const uint8_t*>(ff) - r.p);
            const unsigned next = r.U8(i + 1);
            if (i + 1 >= r.n) return;
            if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) {
                i += 2;
            } else if (next == 0xff) {
                // The second 0xff may itself begin a marker, so only one byte is passed.
                ++i;
            } else {
                // i stays on the 0xff, so the outer loop reads this marker next; a progressive
                // file has further scans there.
                break;
            }
        }
    }
}

void SizeGif(const Reader& r, Header& h) {
    // The 6-byte signature and the 7-byte screen descriptor.
    if (!r.Has(0, 13)) return;
    const long long screenW = static_cast<long long>(r.Le(6, 2));
    const long long screenH = static_cast<long long>(r.Le(8, 2));
    size_t i = 13;
    // The top bit says that a global colour table follows, with 2^(k+1) entries of three bytes for
    // the low bits k: k = 7 skips 3 << 8 = 768 bytes.
    if (r.U8(10) & 0x80) i += 3u << ((r.U8(10) & 7) + 1);
    // Walk to the first image: its own size is what a decoder allocates.
    while (r.Has(i, 1)) {
        const unsigned block = r.U8(i);
        if (block == 0x2c) {
            if (!r.Has(i, 10)) return;
            const long long w = static_cast<long long>(r.Le(i + 5, 2));
            const long long ht = static_cast<long long>(r.Le(i + 7, 2));
            // Refuse by the larger of the image and the screen it is drawn on.
            if (w * ht >= screenW * screenH) {
                h.width = w;
                h.height = ht;
            } else {
                h.width = screenW;
                h.height = screenH;
            }
            h.sized = true;
            return;
        }
        if (block != 0x21 || !r.Has(i, 2)) return;  // a trailer or junk: no image
        // Passes the introducer and label of an extension, then its sub-blocks, each led by its
        // length, up to the zero length that ends them. A sub-block of 5 bytes moves i by 6.
        i += 2;
        while (r.Has(i, 1) && r.U8(i) != 0) i += 1 + r.U8(i);
        ++i;
    }
}

void SizeBmp(const Reader& r, Header& h) {
    if (!r.Has(0, 26)) return;
    const unsigned long long dib = r.Le(14, 4);
    // The 12-byte header is the old form with 16-bit unsigned sizes; the others hold signed 32-bit
    // ones.
    if (dib == 12) {
        h.width = static_cast<long long>(r.Le(18, 2));
        h.height = static_cast<long long>(r.Le(20, 2));
    } else {
        // Going through int32_t keeps the sign: 0xffffff9c is read as -100. A negative width stays
        // negative and is refused by Decode.
        h.width = static_cast<int32_t>(static_cast<uint32_t>(r.Le(18, 4)));
        h.height = static_cast<int32_t>(static_cast<uint32_t>(r.Le(22, 4)));
        // Negated as a long long, so even the lowest 32-bit value has a positive counterpart.
        if (h.height < 0) h.height = -h.height;  // stored top-down
    }
    h.sized = true;
}

void SizeTiff(const Reader& r, Header& h) {
    // "II" marks little-endian files and "MM" big-endian ones; num reads every later field in that
    // order.
    const bool le = r.U8(0) == 'I';
    auto num = [&](size_t at, int bytes) { return le ? r.Le(at, bytes) : r.Be(at, bytes); };
    if (!r.Has(0, 8)) return;
    // The offset of the first directory. Later ones, such as further pages, are not looked at.
    const size_t ifd = static_cast<size_t>(num(4, 4));
    if (!r.Has(ifd, 2)) return;
    const size_t count = static_cast<size_t>(num(ifd, 2));
    bool haveW = false, haveH = false;
    for (size_t k = 0; k < count; ++k) {
        // Entries are 12 bytes each and follow the two-byte count.
        const size_t e = ifd + 2 + 12 * k;
        if (!r.Has(e, 12)) return;
        const unsigned tag = static_cast<unsigned>(num(e, 2));
        const unsigned type = static_cast<unsigned>(num(e + 2, 2));
        // Tags 256 and 257 are the image width and height.
        if (tag != 256 && tag != 257) continue;
        long long v = 0;
        // A 16-bit value sits in the first two bytes of the four-byte field. Read as four bytes, a
        // big-endian 800 would come out as 800 * 65536.
        if (type == 3) {
            v = static_cast<long long>(num(e + 8, 2));
        } else if (type == 4) {
            v = static_cast<long long>(num(e + 8, 4));
        } else {
            return;
        }
        (tag == 256 ? h.width : h.height) = v;
        (tag == 256 ? haveW : haveH) = true;
    }
    h.sized = haveW && haveH;
}

void SizeWebp(const Reader& r, Header& h) {
    const size_t d = 20;  // the first chunk's data
    if (r.Is(12, "VP8 ", 4) && r.Has(d, 10) && r.U8(d + 3) == 0x9d && r.U8(d + 4) == 0x01 &&
        r.U8(d + 5) == 0x2a) {
        // Only the low 14 bits are the size; the top two hold a scaling hint.
        h.width = static_cast<long long>(r.Le(d + 6, 2) & 0x3fff);
        h.height = static_cast<long long>(r.Le(d + 8, 2) & 0x3fff);
        h.sized = true;
    } else if (r.Is(12, "VP8L", 4) && r.Has(d, 5) && r.U8(d) == 0x2f) {
        // Width and height are packed as 14 bits each, less one: a width of 800 is stored as 799.
        const unsigned long long bits = r.Le(d + 1, 4);
        h.width = static_cast<long long>(bits & 0x3fff) + 1;
        h.height = static_cast<long long>((bits >> 14) & 0x3fff) + 1;
        h.sized = true;
    } else if (r.Is(12, "VP8X", 4) && r.Has(d, 10)) {
        // The extended form gives the canvas size as two 24-bit numbers, also less one.
        h.width = static_cast<long long>(r.Le(d + 4, 3)) + 1;
        h.height = static_cast<long long>(r.Le(d + 7, 3)) + 1;
        h.sized = true;
    }
}

// The type is set on the signature alone, even if no size is found, so Decode can tell an unknown
// format from a damaged header.
Header ReadHeader(const uint8_t* data, size_t size) {
    const Reader r{data, size};
    Header h;
    if (r.Is(0, "\x89PNG\r\n\x1a\n", 8)) {
        h.type = "PNG";
        // A PNG must begin with its IHDR chunk, so the size has a fixed place, in big-endian
        // order.
        if (r.Is(12, "IHDR", 4) && r.Has(16, 8)) {
            h.width = static_cast<long long>(r.Be(16, 4));
            h.height = static_cast<long long>(r.Be(20, 4));
            h.sized = true;
        }
    } else if (r.Is(0, "\xff\xd8", 2)) {
        h.type = "JPG";
        SizeJpeg(r, h);
    } else if (r.Is(0, "GIF87a", 6) || r.Is(0, "GIF89a", 6)) {
        h.type = "GIF";
        SizeGif(r, h);
    } else if (r.Is(0, "BM", 2)) {
        h.type = "BMP";
        SizeBmp(r, h);
    } else if (r.Is(0, "II*\0", 4) || r.Is(0, "MM\0*", 4)) {
        h.type = "TIF";
        SizeTiff(r, h);
    } else if (r.Is(0, "RIFF", 4) && r.Is(8, "WEBP", 4)) {
        h.type = "WEBP";
        SizeWebp(r, h);
    }
    return h;
}

std::optional<Bitmap> SurfaceToBitmap(SDL_Surface* s) {
    // RGBA32 means the bytes lie as R, G, B, A in memory on any machine. The result is a new
    // surface, and `s` still belongs to the caller.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return std::nullopt;
    Bitmap bmp;
    bmp.width = c->w;
    bmp.height = c->h;
    bmp.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    SDL_LockSurface(c);
    // Copied row by row because a surface's pitch can be larger than its width times 4.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&bmp.rgba[static_cast<size_t>(y) * c->w * 4],
                    static_cast<uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return bmp;
}

// EXIF orientation 1..8 of JPEG bytes (1 when absent).
int ExifOrientation(const uint8_t* data, size_t size) {
    ExifData* ed = exif_data_new_from_data(
        data, static_cast<unsigned int>(std::min<size_t>(size, 0xffffffffu)));
    if (!ed) return 1;
    int o = 1;
    // The value is stored in the file's own byte order, which has to be passed along. The entry
    // belongs to `ed`, so it is read before the unref.
    if (ExifEntry* e = exif_data_get_entry(ed, EXIF_TAG_ORIENTATION))
        o = exif_get_short(e->data, exif_data_get_byte_order(ed));
    exif_data_unref(ed);
    return (o >= 1 && o <= 8) ? o : 1;
}

// Turns a picture stored with EXIF orientation `o` upright.
Bitmap ApplyOrientation(const Bitmap& src, int o) {
    if (o == 1) return src;
    // Orientations 5 to 8 exchange rows and columns, so width and height change places.
    const bool swap = o >= 5;
    Bitmap out;
    out.width = swap ? src.height : src.width;
    out.height = swap ? src.width : src.height;
    out.rgba.resize(src.rgba.size());
    // Goes over the output and looks up the source of each pixel, so every output pixel is written
    // exactly once.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            switch (o) {
                case 2:
                    sx = src.width - 1 - x;
                    break;
                case 3:
                    sx = src.width - 1 - x;
                    sy = src.height - 1 - y;
                    break;
                case 4:
                    sy = src.height - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                // A clockwise quarter turn. For a source of 4 x 3 the output is 3 x 4, and its (0,
                // 0) comes from source (0, 2), the bottom-left corner.
                case 6:
                    sx = y;
                    sy = src.height - 1 - x;
                    break;
                case 7:
                    sx = src.width - 1 - y;
                    sy = src.height - 1 - x;
                    break;
                case 8:
                    sx = src.width - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            std::memcpy(out.At(x, y), src.At(sx, sy), 4);
        }
    return out;
}

// An SDL_RWops that appends what is written to a byte vector (for in-memory PNG encoding).
size_t VecWrite(SDL_RWops* ctx, const void* p, size_t size, size_t num) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(p);
    v->insert(v->end(), bytes, bytes + size * num);
    // SDL expects the number of objects written, not of bytes.
    return num;
}
Sint64 VecSize(SDL_RWops* ctx) {
    return static_cast<Sint64>(
        static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
}
// The stream only grows at its end, so any seek reports the end as its position.
Sint64 VecSeek(SDL_RWops* ctx, Sint64, int) {
    return VecSize(ctx);
}
size_t VecRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int VecClose(SDL_RWops* ctx) {
    // Frees the stream object only; the byte vector belongs to EncodePng.
    SDL_FreeRW(ctx);
    return 0;
}

}  // namespace

std::optional<Bitmap> Bitmap::FromSurface(SDL_Surface* s) {
    if (!s) return std::nullopt;
    return SurfaceToBitmap(s);
}

// Negative sides become 0, which gives an empty picture.
Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Bitmap Bitmap::Resized(int w, int h) const {
    w = std::max(w, 1);
    h = std::max(h, 1);
    Bitmap out(w, h);
    if (empty()) return out;
    // Area average: each output pixel sums the source pixels whose centres fall in its
    // footprint (at least one), weighting colour by alpha so transparent pixels do not darken.
    std::vector<int> x0(w + 1), y0(h + 1);
    // Shared bounds leave no gap and no overlap: 10 columns into 4 gives 0, 2, 5, 7, 10, so the
    // outputs cover 2, 3, 2 and 3 source columns. The product is taken as long long so that it
    // does not overflow an int.
    for (int i = 0; i <= w; ++i) x0[i] = static_cast<int>(static_cast<long long>(i) * width / w);
    for (int i = 0; i <= h; ++i) y0[i] = static_cast<int>(static_cast<long long>(i) * height / h);
    for (int oy = 0; oy < h; ++oy) {
        // When enlarging, neighbouring bounds can be equal: 2 rows into 4 gives 0, 0, 1, 1, 2.
        // Taking at least one row keeps n above 0 for the division below.
        int sy0 = y0[oy], sy1 = std::max(y0[oy + 1], sy0 + 1);
        sy1 = std::min(sy1, height);
        for (int ox = 0; ox < w; ++ox) {
            int sx0 = x0[ox], sx1 = std::min(std::max(x0[ox + 1], sx0 + 1), width);
            uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int y = sy0; y < sy1; ++y) {
                const uint8_t* p = At(sx0, y);
                for (int x = sx0; x < sx1; ++x, p += 4) {
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                    ++n;
                }
            }
            uint8_t* q = out.At(ox, oy);
            // An opaque red pixel averaged with a clear one stays full red (65025 / 255 = 255)
            // with alpha (255 + 1) / 2 = 128. When everything is clear there is no colour to
            // weigh, and dividing by a would fail.
            if (a > 0) {
                q[0] = static_cast<uint8_t>((r + a / 2) / a);
                q[1] = static_cast<uint8_t>((g + a / 2) / a);
                q[2] = static_cast<uint8_t>((b + a / 2) / a);
            }
            q[3] = static_cast<uint8_t>((a + n / 2) / n);
        }
    }
    return out;
}

Bitmap Bitmap::LimitedTo(int maxSide) const {
    // Never enlarges, and a limit of 0 or less means no limit.
    if (maxSide <= 0 || (width <= maxSide && height <= maxSide)) return *this;
    // 4000 x 3000 limited to 1000 gives s = 0.25 and 1000 x 750. A 5000 x 1 strip would round to
    // height 0, so each side is kept at 1 or more.
    double s = static_cast<double>(maxSide) / std::max(width, height);
    return Resized(std::max(1, static_cast<int>(width * s + 0.5)),
                   std::max(1, static_cast<int>(height * s + 0.5)));
}

Bitmap Bitmap::Cropped(int x, int y, int w, int h) const {
    // The far edges are worked out before x and y are clamped, or a clamped start would move them.
    // In a picture 100 wide, x = -10 and w = 30 give columns 0 to 20.
    int x1 = std::clamp(x + w, 0, width), y1 = std::clamp(y + h, 0, height);
    x = std::clamp(x, 0, width);
    y = std::clamp(y, 0, height);
    Bitmap out(x1 - x, y1 - y);
    for (int r = 0; r < out.height; ++r)
        std::memcpy(out.At(0, r), At(x, y + r), static_cast<size_t>(out.width) * 4);
    return out;
}

std::vector<uint8_t> Bitmap::EncodePng() const {
    std::vector<uint8_t> bytes;
    if (empty()) return bytes;
    // The surface borrows the pixels without copying them, so rgba must stay unchanged until it is
    // freed. Saving only reads them, which is why the const_cast is acceptable.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &bytes;
        rw->write = VecWrite;
        rw->read = VecRead;
        rw->size = VecSize;
        rw->seek = VecSeek;
        rw->close = VecClose;
        // The 1 has SDL_image close the stream, which ends in VecClose. A failed save may leave
        // part of a PNG behind; clearing it makes an empty result the sign of failure.
        if (IMG_SavePNG_RW(s, rw, 1) != 0) bytes.clear();
    }
    SDL_FreeSurface(s);
    return bytes;
}

bool Bitmap::SavePng(const std::string& path) const {
    // The whole PNG is built in memory first, so a failed encoding does not touch an existing
    // file.
    std::vector<uint8_t> bytes = EncodePng();
    if (bytes.empty()) {
        Debug::Log("Couldn't encode PNG for " + path);
        return false;
    }
    return Files::WriteAtomic(path, bytes.data(), bytes.size());
}

std::optional<Bitmap> Bitmap::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    return Decode(bytes.data(), bytes.size(), name);
}

std::optional<Bitmap> Bitmap::Decode(const uint8_t* data, size_t size, const std::string& name) {
    auto fail = [&](const std::string& why) -> std::optional<Bitmap> {
        Debug::Log("Couldn't load image " + name + ": " + why);
        return std::nullopt;
    };
    if (size == 0) return fail("empty file");
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("file too large");
    const Header h = ReadHeader(data, size);
    if (!h.type) return fail("not a PNG, JPEG, GIF, BMP, TIFF or WebP picture");
    if (!h.sized) return fail(std::string("no picture size in its ") + h.type + " header");
    if (h.width <= 0 || h.height <= 0 || h.width * h.height > kMaxDecodePixels)
        return fail("unsupported size " + std::to_string(h.width) + "x" + std::to_string(h.height));
    if (!h.whole) return fail("the picture is cut off");
    try {
        // Reads straight from `data` without a copy, so the bytes must stay alive until decoding
        // ends. The 1 passed to the loader hands `rw` over to be closed there.
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        // The format named by the header, so no other decoder guesses at the bytes.
        SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, h.type) : nullptr;
        if (!s) return fail(IMG_GetError());
        auto bmp = SurfaceToBitmap(s);
        SDL_FreeSurface(s);
        if (!bmp) return fail("cannot convert pixels");
        return bmp;
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
}

std::optional<Bitmap> Bitmap::Load(const std::string& path, int maxSide) {
    std::string why;
    auto data = Files::ReadAll(path, kMaxFileBytes, &why);
    if (!data) {
        Debug::Log("Couldn't load image " + path + ": cannot read file (" + why + ")");
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data->data());
    auto bmp = Decode(bytes, data->size(), path);
    if (!bmp) return std::nullopt;
    try {
        // Only Load turns the picture; Decode gives it back as stored. The two bytes tested are
        // the JPEG signature, the same test as in ReadHeader.
        if (data->size() > 2 && bytes[0] == 0xff && bytes[1] == 0xd8)
            *bmp = ApplyOrientation(*bmp, ExifOrientation(bytes, data->size()));
        if (maxSide > 0) *bmp = bmp->LimitedTo(maxSide);
    } catch (const std::bad_alloc&) {
        Debug::Log("Couldn't load image " + path + ": out of memory");
        return std::nullopt;
    }
    return bmp;
}

#ifdef MUGLOO_SVG_RASTERS
// Where librsvg is not at hand (the browser build) each SVG comes rasterised at build time
// (tools/svgraster): "NAME.svg.png" beside it, and its natural size in the assets' list
// "svg-rasters.json" ({"chef/pan.svg": [width, height], ...}). Other sizes are scaled from it.
namespace {
const std::map<std::string, std::pair<double, double>>& SvgRasterSizes() {
    // Runs once, on first use. A list that is missing or malformed then leaves the map empty for
    // the rest of the run, and LoadSvg reports each path as not rasterised.
    static const auto sizes = [] {
        std::map<std::string, std::pair<double, double>> out;
        const std::string list = Application::Asset("svg-rasters.json");
        auto text = Files::ReadAll(list);
        if (!text) {
            Debug::Log("Couldn't read " + list);
            return out;
        }
        // The false turns exceptions off: bad text gives a discarded value, which is not an
        // object.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object()) return out;
        // Keys are turned into full asset paths, since SvgSize looks up the path as given. Entries
        // that are not a pair of numbers are skipped.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
                out[Application::Asset(it.key())] = {(*it)[0].get<double>(), (*it)[1].get<double>()};
        return out;
    }();
    return sizes;
}
}  // namespace

std::optional<std::pair<double, double>> Bitmap::SvgSize(const std::string& path) {
    auto it = SvgRasterSizes().find(path);
    if (it == SvgRasterSizes().end()) return std::nullopt;
    return it->second;
}

std::optional<Bitmap> Bitmap::LoadSvg(const std::string& path, int w, int h) {
    auto size = SvgSize(path);
    if (!size) {
        Debug::Log("Couldn't load image " + path + ": not rasterised");
        return std::nullopt;
    }
    // If either side is missing, both come from the natural size; a single given side is not used
    // for scaling.
    if (w <= 0 || h <= 0) {
        w = static_cast<int>(size->first + 0.5);
        h = static_cast<int>(size->second + 0.5);
    }
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxDecodePixels) {
        Debug::Log("Couldn't load image " + path + ": unsupported SVG size");
        return std::nullopt;
    }
    auto raster = Load(path + ".png");
    if (!raster) return std::nullopt;
    if (raster->width == w && raster->height == h) return raster;
    return raster->Resized(w, h);
}
#else
std::optional<std::pair<double, double>> Bitmap::SvgSize(const std::string& path) {
    if (!Files::IsRegularFile(path)) return std::nullopt;
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!h) {
        if (err) g_error_free(err);
        return std::nullopt;
    }
    gdouble w = 0, ht = 0;
    // A document may state no size that converts to pixels, for instance only percentages; the
    // extent of its drawn content then stands in.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &ht)) {
        RsvgRectangle ink, logical;
        if (rsvg_handle_get_geometry_for_element(h, nullptr, &ink, &logical, nullptr)) {
            w = logical.width;
            ht = logical.height;
        }
    }
    g_object_unref(h);
    // Also covers the case where both queries failed and the sizes are still 0.
    if (w <= 0 || ht <= 0) return std::nullopt;
    return std::make_pair(w, ht);
}

std::optional<Bitmap> Bitmap::LoadSvg(const std::string& path, int w, int h) {
    // librsvg reads from the path itself: only a regular file is handed to it.
    if (!Files::IsRegularFile(path)) {
        Debug::Log("Couldn't load image " + path + ": not a regular file");
        return std::nullopt;
    }
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!handle) {
        Debug::Log("Couldn't load image " + path + ": " + (err ? err->message : "bad SVG"));
        if (err) g_error_free(err);
        return std::nullopt;
    }
    gdouble iw = 0, ih = 0;
    // An unknown natural size is not yet a failure: with w and h given, the picture is drawn into
    // a viewport of that size, without the stretch below.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih)) iw = ih = 0;
    if (w <= 0 || h <= 0) {
        w = static_cast<int>(iw + 0.5);
        h = static_cast<int>(ih + 0.5);
    }
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxDecodePixels) {
        Debug::Log("Couldn't load image " + path + ": unsupported SVG size");
        g_object_unref(handle);
        return std::nullopt;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    // The picture fills all of w x h. Drawn into a w x h viewport it would keep its own shape
    // and, when w x h rounds to a slightly other one, leave clear rows or columns along two
    // sides: side by side, tiles of it then show a seam. So it is drawn at its own size and
    // stretched by the hair that w x h differs.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (iw > 0 && ih > 0) {
        // A picture 100.4 wide drawn at w = 100 is scaled by 100 / 100.4, about 0.996, while its
        // viewport stays 100.4 wide.
        cairo_scale(cr, w / iw, h / ih);
        viewport = {0, 0, iw, ih};
    }
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    std::optional<Bitmap> out;
    if (!ok) {
        Debug::Log("Couldn't load image " + path + ": " + (err ? err->message : "render failed"));
        if (err) g_error_free(err);
    } else {
        // Cairo may still hold back drawing; the flush must come before its pixels are read
        // directly.
        cairo_surface_flush(surf);
        Bitmap bmp(w, h);
        const uint8_t* data = cairo_image_surface_get_data(surf);
        int stride = cairo_image_surface_get_stride(surf);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Cairo ARGB32 is a native-endian 32-bit word with premultiplied colour.
                uint32_t px;
                std::memcpy(&px, data + static_cast<size_t>(y) * stride + x * 4, 4);
                uint32_t a = px >> 24, r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
                uint8_t* q = bmp.At(x, y);
                if (a > 0) {
                    // Undoes the premultiplication with rounding: red 64 at alpha 128 gives (16320
                    // + 64) / 128 = 128. The cap at 255 keeps a colour slightly above its alpha
                    // from wrapping in the byte.
                    q[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
                    q[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
                    q[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
                }
                q[3] = static_cast<uint8_t>(a);
            }
        out = std::move(bmp);
    }
    // Freed only now because `data` points into the surface; this line serves the failed render
    // too.
    cairo_surface_destroy(surf);
    return out;
}

#endif  // MUGLOO_SVG_RASTERS

}  // namespace engine

#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>
#include <libexif/exif-data.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>

#include "engine/Debug.h"
#include "engine/Files.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

// Reads the pixel size from a PNG or JPEG header so absurd sizes are refused before a decoder
// tries to allocate them. Unknown formats return false and are left to the decoder.
bool PeekSize(const std::vector<uint8_t>& b, long long& w, long long& h) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0) {
        auto be32 = [&](size_t i) {
            return (long long)b[i] << 24 | (long long)b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3];
        };
        w = be32(16);
        h = be32(20);
        return true;
    }
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (b[i] != 0xff) return false;
            uint8_t m = b[i + 1];
            size_t len = (size_t)b[i + 2] << 8 | b[i + 3];
            bool sof = (m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc);
            if (sof) {
                h = (long long)b[i + 5] << 8 | b[i + 6];
                w = (long long)b[i + 7] << 8 | b[i + 8];
                return true;
            }
            i += 2 + len;
        }
    }
    return false;
}

std::optional<Bitmap> SurfaceToBitmap(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return std::nullopt;
    Bitmap bmp;
    bmp.width = c->w;
    bmp.height = c->h;
    bmp.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&bmp.rgba[static_cast<size_t>(y) * c->w * 4],
                    static_cast<uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return bmp;
}

// EXIF orientation 1..8 of a JPEG file (1 when absent).
int ExifOrientation(const std::string& path) {
    ExifData* ed = exif_data_new_from_file(path.c_str());
    if (!ed) return 1;
    int o = 1;
    if (ExifEntry* e = exif_data_get_entry(ed, EXIF_TAG_ORIENTATION))
        o = exif_get_short(e->data, exif_data_get_byte_order(ed));
    exif_data_unref(ed);
    return (o >= 1 && o <= 8) ? o : 1;
}

// Turns a picture stored with EXIF orientation `o` upright.
Bitmap ApplyOrientation(const Bitmap& src, int o) {
    if (o == 1) return src;
    const bool swap = o >= 5;
    Bitmap out;
    out.width = swap ? src.height : src.width;
    out.height = swap ? src.width : src.height;
    out.rgba.resize(src.rgba.size());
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
    return num;
}
Sint64 VecSize(SDL_RWops* ctx) {
    return static_cast<Sint64>(
        static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
}
Sint64 VecSeek(SDL_RWops* ctx, Sint64, int) {
    return VecSize(ctx);
}
size_t VecRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int VecClose(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

}  // namespace

std::optional<Bitmap> Bitmap::FromSurface(SDL_Surface* s) {
    if (!s) return std::nullopt;
    return SurfaceToBitmap(s);
}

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
    for (int i = 0; i <= w; ++i) x0[i] = static_cast<int>(static_cast<long long>(i) * width / w);
    for (int i = 0; i <= h; ++i) y0[i] = static_cast<int>(static_cast<long long>(i) * height / h);
    for (int oy = 0; oy < h; ++oy) {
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
    if (maxSide <= 0 || (width <= maxSide && height <= maxSide)) return *this;
    double s = static_cast<double>(maxSide) / std::max(width, height);
    return Resized(std::max(1, static_cast<int>(width * s + 0.5)),
                   std::max(1, static_cast<int>(height * s + 0.5)));
}

Bitmap Bitmap::Cropped(int x, int y, int w, int h) const {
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
        if (IMG_SavePNG_RW(s, rw, 1) != 0) bytes.clear();
    }
    SDL_FreeSurface(s);
    return bytes;
}

bool Bitmap::SavePng(const std::string& path) const {
    std::vector<uint8_t> bytes = EncodePng();
    if (bytes.empty()) {
        Debug::Log("Couldn't encode PNG for " + path);
        return false;
    }
    return Files::WriteAtomic(path, bytes.data(), bytes.size());
}

std::optional<Bitmap> Bitmap::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) {
        Debug::Log("Couldn't load image " + name + ": empty file");
        return std::nullopt;
    }
    long long w = 0, h = 0;
    if (PeekSize(bytes, w, h) && (w <= 0 || h <= 0 || w * h > kMaxDecodePixels)) {
        Debug::Log("Couldn't load image " + name + ": unsupported size " + std::to_string(w) + "x" +
                   std::to_string(h));
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Debug::Log("Couldn't load image " + name + ": " + IMG_GetError());
        return std::nullopt;
    }
    auto bmp = SurfaceToBitmap(s);
    SDL_FreeSurface(s);
    if (!bmp) Debug::Log("Couldn't load image " + name + ": cannot convert pixels");
    return bmp;
}

std::optional<Bitmap> Bitmap::Load(const std::string& path, int maxSide) {
    auto data = Files::ReadAll(path);
    if (!data) {
        Debug::Log("Couldn't load image " + path + ": cannot read file");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(data->begin(), data->end());
    auto bmp = Decode(bytes, path);
    if (!bmp) return std::nullopt;
    if (bytes.size() > 2 && bytes[0] == 0xff && bytes[1] == 0xd8)
        *bmp = ApplyOrientation(*bmp, ExifOrientation(path));
    if (maxSide > 0) *bmp = bmp->LimitedTo(maxSide);
    return bmp;
}

std::optional<std::pair<double, double>> Bitmap::SvgSize(const std::string& path) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!h) {
        if (err) g_error_free(err);
        return std::nullopt;
    }
    gdouble w = 0, ht = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &ht)) {
        RsvgRectangle ink, logical;
        if (rsvg_handle_get_geometry_for_element(h, nullptr, &ink, &logical, nullptr)) {
            w = logical.width;
            ht = logical.height;
        }
    }
    g_object_unref(h);
    if (w <= 0 || ht <= 0) return std::nullopt;
    return std::make_pair(w, ht);
}

std::optional<Bitmap> Bitmap::LoadSvg(const std::string& path, int w, int h) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!handle) {
        Debug::Log("Couldn't load image " + path + ": " + (err ? err->message : "bad SVG"));
        if (err) g_error_free(err);
        return std::nullopt;
    }
    if (w <= 0 || h <= 0) {
        gdouble iw = 0, ih = 0;
        rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih);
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
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    std::optional<Bitmap> out;
    if (!ok) {
        Debug::Log("Couldn't load image " + path + ": " + (err ? err->message : "render failed"));
        if (err) g_error_free(err);
    } else {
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
                    q[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
                    q[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
                    q[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
                }
                q[3] = static_cast<uint8_t>(a);
            }
        out = std::move(bmp);
    }
    cairo_surface_destroy(surf);
    return out;
}

}  // namespace engine

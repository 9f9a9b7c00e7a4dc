#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/gif/GifDecoder.h"
#include "engine/gif/GifEncoder.h"

namespace gifenc_test {

using engine::Files;
using engine::GifDecoder;
using engine::GifEncoder;
using engine::GifEncoderSettings;
using engine::GifEncodeStats;
using engine::GifFrame;

// A new w x h frame, each pixel's four bytes set by paint(x, y, pixel).
template <class Paint>
std::shared_ptr<GifFrame> PaintedFrame(int w, int h, Paint paint) {
    auto f = std::make_shared<GifFrame>();
    f->width = w;
    f->height = h;
    f->rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) paint(x, y, &f->rgba[(static_cast<size_t>(y) * w + x) * 4]);
    return f;
}

// A clip with a smooth gradient background and a square that moves across it.
std::vector<std::shared_ptr<const GifFrame>> MovingSquareClip(int n, int w = 64, int h = 48) {
    std::vector<std::shared_ptr<const GifFrame>> clip;
    for (int i = 0; i < n; ++i)
        clip.push_back(PaintedFrame(w, h, [&](int x, int y, uint8_t* p) {
            const bool square = x >= 2 + i * 2 && x < 12 + i * 2 && y >= 10 && y < 20;
            p[0] = square ? 230 : static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = square ? 40 : static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = square ? 60 : 128;
            p[3] = 255;
        }));
    return clip;
}

double Psnr(const GifFrame& a, const GifFrame& b) {
    double se = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c, ++n) {
            const double d = double(a.rgba[i + c]) - double(b.rgba[i + c]);
            se += d * d;
        }
    const double mse = se / double(n);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

GifEncoderSettings Settings() {
    GifEncoderSettings s;
    s.threads = 3;
    return s;
}

// A busy clip: a gradient with a dozen shaded sprites moving each its own way.
std::vector<std::shared_ptr<const GifFrame>> SpritesClip(int n, int w = 96, int h = 72) {
    std::vector<std::shared_ptr<const GifFrame>> clip;
    for (int i = 0; i < n; ++i) {
        auto f = PaintedFrame(w, h, [&](int x, int y, uint8_t* p) {
            p[0] = static_cast<uint8_t>(40 + x * 150 / w);
            p[1] = static_cast<uint8_t>(60 + y * 120 / h);
            p[2] = 170;
            p[3] = 255;
        });
        for (int k = 0; k < 12; ++k) {
            const int cx = (7 + k * 23 + i * (1 + k % 4)) % w,
                      cy = (5 + k * 17 + i * (2 - k % 3)) % h;
            for (int y = -5; y <= 5; ++y)
                for (int x = -5; x <= 5; ++x) {
                    const int px = cx + x, py = cy + y, d2 = x * x + y * y;
                    if (px < 0 || py < 0 || px >= w || py >= h || d2 > 25) continue;
                    uint8_t* p = &f->rgba[(static_cast<size_t>(py) * w + px) * 4];
                    p[0] = static_cast<uint8_t>((k * 67 + 255 - d2 * 6) % 256);
                    p[1] = static_cast<uint8_t>((k * 131 + d2 * 5) % 256);
                    p[2] = static_cast<uint8_t>((k * 29 + 90 + d2 * 3) % 256);
                }
        }
        clip.push_back(f);
    }
    return clip;
}

// PSNR over a whole clip (from the mean squared error over every frame).
double ClipPsnr(const std::vector<std::shared_ptr<const GifFrame>>& clip,
                const engine::GifClip& decoded) {
    double se = 0;
    size_t n = 0;
    for (size_t i = 0; i < clip.size(); ++i)
        for (size_t k = 0; k < clip[i]->rgba.size(); k += 4)
            for (int c = 0; c < 3; ++c, ++n) {
                const double d = double(clip[i]->rgba[k + c]) - decoded.frames.at(i).rgba[k + c];
                se += d * d;
            }
    return se == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * double(n) / se);
}

TEST(GifEncoder, DecodesToEveryFrameAtItsSizeWithItsColours) {
    const auto clip = MovingSquareClip(20);
    auto bytes = GifEncoder(Settings()).Encode(clip);
    ASSERT_TRUE(bytes);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->height, 48);
    EXPECT_EQ(decoded->loops, 0);
    ASSERT_EQ(decoded->frames.size(), clip.size());
    int total = 0;
    for (size_t i = 0; i < clip.size(); ++i) {
        EXPECT_GT(Psnr(*clip[i], decoded->frames[i]), 30.0) << "frame " << i;
        total += decoded->delays[i];
    }
    // 20 frames at 15 fps: 1.33 s, spread over centisecond delays without drift.
    EXPECT_NEAR(total, 133, 1);
}

// Screens are read with whatever alpha they hold: frames that differ in alpha alone, on the
// last rows too, are the same picture (and must not be read past their end).
TEST(GifEncoder, FramesThatDifferInAlphaAloneShowTheSame) {
    auto clip = MovingSquareClip(3);
    auto f = std::make_shared<GifFrame>(*clip[2]);
    for (size_t i = 3; i < f->rgba.size(); i += 4) f->rgba[i] = 0;
    clip.push_back(f);
    GifEncodeStats stats;
    auto bytes = GifEncoder(Settings()).Encode(clip, &stats);
    ASSERT_TRUE(bytes);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    ASSERT_FALSE(decoded->frames.empty());
    EXPECT_GT(Psnr(*clip[2], decoded->frames.back()), 30.0);
}

TEST(GifEncoder, StoresOnlyWhatChangedAndKeepsStillAreasSteady) {
    const auto clip = MovingSquareClip(6);
    auto bytes = GifEncoder(Settings()).Encode(clip);
    ASSERT_TRUE(bytes);
    struct Reader {
        std::vector<uint8_t>* b;
        size_t pos = 0;
    } reader{&*bytes};
    int err = 0;
    GifFileType* gif = DGifOpen(
        &reader,
        [](GifFileType* g, GifByteType* buf, int n) {
            auto* r = static_cast<Reader*>(g->UserData);
            const int k = std::min<int>(n, static_cast<int>(r->b->size() - r->pos));
            std::memcpy(buf, r->b->data() + r->pos, k);
            r->pos += k;
            return k;
        },
        &err);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    for (int i = 1; i < gif->ImageCount; ++i) {
        // Only the strip the square swept over, with the background left transparent.
        const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
        EXPECT_LT(d.Width * d.Height, 64 * 48 / 4) << "frame " << i;
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        EXPECT_NE(gcb.TransparentColor, NO_TRANSPARENT_COLOR) << "frame " << i;
    }
    DGifCloseFile(gif, &err);

    // The dithered background never shimmers: away from the square's path every frame shows
    // exactly the pixels of the first.
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    const GifFrame& first = decoded->frames.at(0);
    for (size_t i = 1; i < decoded->frames.size(); ++i)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                if (y >= 10 && y < 20) continue;
                const size_t o = (static_cast<size_t>(y) * 64 + x) * 4;
                ASSERT_EQ(std::memcmp(&first.rgba[o], &decoded->frames[i].rgba[o], 3), 0)
                    << "frame " << i << " at " << x << "," << y;
            }
}

TEST(GifEncoder, SqueezesABusyClipUnderTheBudgetAndKeepsItsLength) {
    // Noise in every pixel of every frame: the worst case for a GIF.
    std::vector<std::shared_ptr<const GifFrame>> clip;
    uint32_t seed = 12345;
    for (int i = 0; i < 9; ++i) {
        auto f = std::make_shared<GifFrame>();
        f->width = 32;
        f->height = 24;
        f->rgba.resize(32 * 24 * 4);
        for (size_t k = 0; k < f->rgba.size(); ++k) {
            seed = seed * 1664525u + 1013904223u;
            f->rgba[k] = k % 4 == 3 ? 255 : static_cast<uint8_t>(seed >> 24);
        }
        clip.push_back(f);
    }
    GifEncodeStats free;
    auto unlimited = GifEncoder(Settings()).Encode(clip, &free);
    ASSERT_TRUE(unlimited);
    EXPECT_EQ(free.attempts, 1);

    auto s = Settings();
    s.maxBytes = unlimited->size() / 4;
    GifEncodeStats stats;
    auto bytes = GifEncoder(s).Encode(clip, &stats);
    ASSERT_TRUE(bytes);
    EXPECT_LE(bytes->size(), s.maxBytes);
    EXPECT_TRUE(stats.withinBudget);
    EXPECT_GT(stats.attempts, 1);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    int total = 0;
    for (int d : decoded->delays) total += d;
    EXPECT_NEAR(total, 60, 1);  // 9 frames at 15 fps, merged frames or not
}

TEST(GifEncoder, ASmallSqueezeKeepsEveryFrameAndMostOfThePicture) {
    const auto clip = MovingSquareClip(20);
    auto unlimited = GifEncoder(Settings()).Encode(clip);
    ASSERT_TRUE(unlimited);
    auto s = Settings();
    s.maxBytes = unlimited->size() * 9 / 10;
    GifEncodeStats stats;
    auto bytes = GifEncoder(s).Encode(clip, &stats);
    ASSERT_TRUE(bytes);
    EXPECT_LE(bytes->size(), s.maxBytes);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), clip.size()) << "no frame merged for a tenth";
    for (size_t i = 0; i < clip.size(); ++i)
        EXPECT_GT(Psnr(*clip[i], decoded->frames[i]), 28.0) << "frame " << i;
}

TEST(GifEncoder, PlaysOnceWhenNotLooping) {
    auto s = Settings();
    s.loop = false;
    auto bytes = GifEncoder(s).Encode(MovingSquareClip(3));
    ASSERT_TRUE(bytes);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->loops, -1);
}

TEST(GifEncoder, LeavesOutBadFramesAndFailsWithoutGoodOnes) {
    auto clip = MovingSquareClip(5);
    auto odd = std::make_shared<GifFrame>();  // another size
    odd->width = 10;
    odd->height = 10;
    odd->rgba.assign(400, 255);
    clip.insert(clip.begin() + 2, odd);
    clip.insert(clip.begin() + 3, nullptr);
    GifEncodeStats stats;
    auto bytes = GifEncoder(Settings()).Encode(clip, &stats);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(stats.leftOut, 2u);
    EXPECT_EQ(stats.frames, 5u);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->frames.size(), 5u);
    EXPECT_EQ(decoded->width, 64);

    EXPECT_FALSE(
        GifEncoder(Settings())
            .Encode(std::vector<std::shared_ptr<const GifFrame>>{nullptr, nullptr}, &stats));
    EXPECT_FALSE(stats.error.empty());
    EXPECT_FALSE(GifEncoder(Settings()).Encode(std::vector<std::shared_ptr<const GifFrame>>{}));
}

TEST(GifEncoder, FileIsReplacedWholeOrNotAtAll) {
    const std::string dir = std::string(MUGLOO_BINARY_DIR) + "/gif-test";
    std::filesystem::remove_all(dir);
    const std::string path = dir + "/clip.gif";
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("old")));
    const auto clip = MovingSquareClip(4);
    auto source = [&clip](size_t i) { return clip[i]; };

    Files::SetWriteFaultForTesting([](Files::WriteStep s) { return s == Files::WriteStep::Write; });
    EXPECT_FALSE(GifEncoder(Settings()).EncodeToFile(path, clip.size(), source));
    Files::SetWriteFaultForTesting({});
    EXPECT_EQ(Files::ReadAll(path).value_or(""), "old");

    ASSERT_TRUE(GifEncoder(Settings()).EncodeToFile(path, clip.size(), source));
    auto decoded = GifDecoder::DecodeFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->frames.size(), 4u);
}

TEST(GifDecoder, RejectsWhatIsNotAGif) {
    std::string error;
    EXPECT_FALSE(GifDecoder::Decode({'G', 'I', 'F', '8', '9', 'a', 1, 2}, &error));
    EXPECT_FALSE(error.empty());
    auto bytes = GifEncoder(Settings()).Encode(MovingSquareClip(3));
    ASSERT_TRUE(bytes);
    bytes->resize(bytes->size() / 2);  // cut off mid-frame
    EXPECT_FALSE(GifDecoder::Decode(*bytes));
}

TEST(GifEncoder, DitherKeepsTheMeanOfAGradientWithFewColours) {
    // A grey ramp over 256 columns, drawn with 6 colours: without dither it bands, with the
    // default pattern dither each 8 x 8 block keeps close to the ramp's mean.
    auto ramp = std::make_shared<GifFrame>();
    ramp->width = 256;
    ramp->height = 16;
    ramp->rgba.resize(256 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 4; ++c) ramp->rgba[(y * 256 + x) * 4 + c] = c == 3 ? 255 : x;
    auto blockError = [&](float dither) {
        auto s = Settings();
        s.maxColors = 6;
        s.dither = dither;
        auto bytes = GifEncoder(s).Encode({ramp});
        EXPECT_TRUE(bytes);
        auto clip = GifDecoder::Decode(*bytes);
        EXPECT_TRUE(clip);
        const GifFrame& out = clip->frames.at(0);
        double err = 0;
        for (int bx = 0; bx < 256; bx += 8) {
            double mean = 0, want = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    mean += out.rgba[(y * 256 + x) * 4];
                    want += x;
                }
            err += std::abs(mean - want) / 64.0;
        }
        return err / 32.0;
    };
    const double banded = blockError(0.0f);
    const double dithered = blockError(GifEncoderSettings{}.dither);  // the default
    EXPECT_GT(banded, 8.0);
    EXPECT_LT(dithered, banded / 2.0) << "banded " << banded << ", dithered " << dithered;
}

TEST(GifEncoder, LeavesInPlaceWhatAlreadyShowsAndStoresOnlyWhatIsDrawn) {
    // Frame 0: blocks of 48 colours, each shown exactly. Frame 1 nudges the whole left half
    // by one step of red (what shows is as close as any new colour would be) and paints a
    // small square on the right.
    auto blocks = std::make_shared<GifFrame>();
    blocks->width = 64;
    blocks->height = 48;
    blocks->rgba.resize(64 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &blocks->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = static_cast<uint8_t>(30 + (x / 8) * 25);
            p[1] = static_cast<uint8_t>(40 + (y / 8) * 30);
            p[2] = 120;
            p[3] = 255;
        }
    const std::vector<std::shared_ptr<const GifFrame>> clip0{blocks};
    auto nudged = std::make_shared<GifFrame>(*clip0[0]);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t& r = nudged->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
            r = static_cast<uint8_t>(r < 255 ? r + 1 : r - 1);
        }
    for (int y = 30; y < 38; ++y)
        for (int x = 50; x < 58; ++x) {
            uint8_t* p = &nudged->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = 20;
            p[1] = 200;
            p[2] = 30;
        }
    const std::vector<std::shared_ptr<const GifFrame>> clip{clip0[0], nudged};
    auto bytes = GifEncoder(Settings()).Encode(clip);
    ASSERT_TRUE(bytes);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), 2u);
    const GifFrame& a = decoded->frames[0];
    const GifFrame& b = decoded->frames[1];
    int drawn = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const size_t o = (static_cast<size_t>(y) * 64 + x) * 4;
            const bool square = x >= 50 && x < 58 && y >= 30 && y < 38;
            if (square) {
                EXPECT_LT(std::abs(b.rgba[o + 1] - 200), 12) << x << "," << y;
                continue;
            }
            drawn += std::memcmp(&a.rgba[o], &b.rgba[o], 3) != 0;
        }
    EXPECT_LT(drawn, 32 * 48 / 10) << "the nudged half was drawn again";
    EXPECT_GT(Psnr(*nudged, b), 35.0);
    // And the stored rectangle is about the square, not the nudged half.
    EXPECT_LT(bytes->size(), GifEncoder(Settings()).Encode({clip0[0]})->size() + 400);
}

TEST(GifEncoder, TheSameClipGivesTheSameBytesOnAnyNumberOfThreads) {
    // Frames are coded over what the ones before left on screen, in order, whichever worker
    // quantized them: the result may not depend on how they were spread.
    const auto clip = SpritesClip(9, 64, 48);
    for (const size_t budget : {size_t(0), size_t(4000)}) {
        std::optional<std::vector<uint8_t>> first;
        for (const int threads : {1, 2, 7}) {
            auto s = Settings();
            s.threads = threads;
            s.maxBytes = budget;
            auto bytes = GifEncoder(s).Encode(clip);
            ASSERT_TRUE(bytes);
            if (!first)
                first = bytes;
            else
                EXPECT_TRUE(*bytes == *first) << threads << " threads, budget " << budget;
        }
    }
}

TEST(GifEncoder, ATighterBudgetFitsEveryTimeAndLooksNoBetter) {
    const auto clip = SpritesClip(12, 64, 48);
    auto unlimited = GifEncoder(Settings()).Encode(clip);
    ASSERT_TRUE(unlimited);
    auto decodedFree = GifDecoder::Decode(*unlimited);
    ASSERT_TRUE(decodedFree);
    const double free = ClipPsnr(clip, *decodedFree);
    EXPECT_GT(free, 38.0);
    double last = free, loosest = 0;
    for (const double share : {0.9, 0.65, 0.5}) {
        auto s = Settings();
        s.maxBytes = static_cast<size_t>(double(unlimited->size()) * share);
        GifEncodeStats stats;
        auto bytes = GifEncoder(s).Encode(clip, &stats);
        ASSERT_TRUE(bytes);
        EXPECT_LE(bytes->size(), s.maxBytes) << share;
        EXPECT_TRUE(stats.withinBudget);
        EXPECT_LE(stats.attempts, 8) << share;
        auto decoded = GifDecoder::Decode(*bytes);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->frames.size(), clip.size()) << "frames merged at " << share;
        // Neighbouring squeezes may swap a little quality between them, no more.
        const double psnr = ClipPsnr(clip, *decoded);
        EXPECT_LE(psnr, last + 0.5) << share;
        EXPECT_GT(psnr, 26.0) << share;
        if (loosest == 0) loosest = psnr;
        last = psnr;
    }
    EXPECT_LT(last, loosest - 1.0) << "the tightest budget squeezed no harder than the loosest";
}

// A long clip whose background ripples: every pixel changes a little in every frame, with
// a few sprites moving over it (the costliest kind of clip to encode).
std::vector<std::shared_ptr<const GifFrame>> RipplingClip(int n, int w = 48, int h = 40) {
    auto clip = SpritesClip(n, w, h);
    for (int i = 0; i < n; ++i) {
        auto f = std::make_shared<GifFrame>(*clip[i]);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &f->rgba[(static_cast<size_t>(y) * w + x) * 4];
                const int wave = static_cast<int>(14 * std::sin(0.5 * x + 0.3 * y + 0.7 * i));
                p[2] = static_cast<uint8_t>(std::clamp(p[2] + wave, 0, 255));
            }
        clip[i] = f;
    }
    return clip;
}

TEST(GifEncoder, ALongBusyClipIsSearchedOnASampleAndEncodedWholeAboutOnce) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<const GifFrame>> clip;
        bool sampled;  // its budget search starts on a sample
    };
    const Case cases[] = {
        {"rippling, 64 frames", RipplingClip(64), true},
        {"rippling, 12 frames (too short to sample)", RipplingClip(12), false},
        {"a square moving over a still picture", MovingSquareClip(24), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto unlimited = GifEncoder(Settings()).Encode(c.clip);
        ASSERT_TRUE(unlimited);
        auto s = Settings();
        s.maxBytes = unlimited->size() * 6 / 10;
        GifEncodeStats stats;
        auto bytes = GifEncoder(s).Encode(c.clip, &stats);
        ASSERT_TRUE(bytes);
        EXPECT_LE(bytes->size(), s.maxBytes);
        EXPECT_TRUE(stats.withinBudget);
        auto decoded = GifDecoder::Decode(*bytes);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->frames.size(), c.clip.size());
        EXPECT_GT(ClipPsnr(c.clip, *decoded), 26.0);
        if (c.sampled) {
            // The search runs on the sample; the whole clip is encoded once or twice.
            EXPECT_GE(stats.samples, 2);
            EXPECT_LE(stats.attempts, 2);
        } else {
            // At most the first encode (of a sample that shows the frames change little).
            EXPECT_LE(stats.samples, 1);
            EXPECT_GT(stats.attempts, 1);
        }
    }
}

// Frames that redraw nearly everything share palette searches: about one for every chunk of
// frames, not one a frame, also when a budget makes the search try several colour counts;
// and the picture loses little for it.
// A screen-wide ripple over a gradient: every pixel changes in every frame, the colours stay
// of one kind.
std::vector<std::shared_ptr<const GifFrame>> RippledGradientClip(int n, int w = 64, int h = 48) {
    std::vector<std::shared_ptr<const GifFrame>> clip;
    for (int i = 0; i < n; ++i)
        clip.push_back(PaintedFrame(w, h, [&](int x, int y, uint8_t* p) {
            const double wave = std::sin(0.4 * x + 0.25 * y + 0.3 * i);
            p[0] = static_cast<uint8_t>(50 + x * 120 / w + 20 * wave);
            p[1] = static_cast<uint8_t>(30 + y * 100 / h);
            p[2] = static_cast<uint8_t>(150 + 40 * wave);
            p[3] = 255;
        }));
    return clip;
}

TEST(GifEncoder, ABusyClipMakesAPaletteForEveryFewFramesNotEveryFrame) {
    const auto clip = RippledGradientClip(64);
    GifEncodeStats free;
    auto unlimited = GifEncoder(Settings()).Encode(clip, &free);
    ASSERT_TRUE(unlimited);
    auto decoded = GifDecoder::Decode(*unlimited);
    ASSERT_TRUE(decoded);
    // Every 4th frame (a chunk's first takes the palette made for it) against the others,
    // each against itself encoded alone, with a palette made for it.
    double se[2] = {0, 0}, alone[2] = {0, 0};
    for (size_t i = 0; i < clip.size(); ++i) {
        if (i % 4 != 0 && i % 4 != 2) continue;
        const GifFrame& f = *clip[i];
        auto own = GifDecoder::Decode(*GifEncoder(Settings()).Encode({clip[i]}));
        ASSERT_TRUE(own);
        for (size_t k = 0; k < f.rgba.size(); k += 4)
            for (int c = 0; c < 3; ++c) {
                const double d = double(f.rgba[k + c]) - decoded->frames.at(i).rgba[k + c];
                const double a = double(f.rgba[k + c]) - own->frames.at(0).rgba[k + c];
                se[i % 4 / 2] += d * d;
                alone[i % 4 / 2] += a * a;
            }
    }
    // The frames after a chunk's first lose little against a palette of their own.
    EXPECT_LT(se[1], alone[1] * 1.4);
    EXPECT_LT(se[0], alone[0] * 1.4);
    EXPECT_GE(free.paletteSearches, 1);
    EXPECT_LE(free.paletteSearches, 64 / 3);

    auto s = Settings();
    s.maxBytes = unlimited->size() * 6 / 10;
    GifEncodeStats squeezed;
    auto bytes = GifEncoder(s).Encode(clip, &squeezed);
    ASSERT_TRUE(bytes);
    EXPECT_LE(bytes->size(), s.maxBytes);
    EXPECT_LE(squeezed.paletteSearches, 64 / 2);
}

// A frame that brings in colours the frame leading its chunk did not have is not forced onto
// that frame's palette: its new square shows in its own colour.
TEST(GifEncoder, ANewColourInABusyChunkKeepsItsColour) {
    auto clip = RipplingClip(8);
    for (int i = 2; i < 4; ++i) {
        auto f = std::make_shared<GifFrame>(*clip[i]);
        for (int y = 20; y < 30; ++y)
            for (int x = 10; x < 20; ++x) {
                uint8_t* p = &f->rgba[(static_cast<size_t>(y) * f->width + x) * 4];
                p[0] = 20;
                p[1] = 230;
                p[2] = 40;
            }
        clip[i] = f;
    }
    GifEncodeStats stats;
    auto bytes = GifEncoder(Settings()).Encode(clip, &stats);
    ASSERT_TRUE(bytes);
    auto decoded = GifDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), clip.size());
    for (int i = 2; i < 4; ++i) {
        SCOPED_TRACE(i);
        const GifFrame& f = decoded->frames[static_cast<size_t>(i)];
        int off = 0;
        for (int y = 20; y < 30; ++y)
            for (int x = 10; x < 20; ++x) {
                const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
                off += std::abs(p[0] - 20) + std::abs(p[1] - 230) + std::abs(p[2] - 40) > 24;
            }
        EXPECT_EQ(off, 0) << "pixels of the new square in another colour";
        EXPECT_GT(Psnr(*clip[static_cast<size_t>(i)], f), 34.0);
    }
}

}  // namespace gifenc_test

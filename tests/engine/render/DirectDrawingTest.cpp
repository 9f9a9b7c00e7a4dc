// Textured quads drawn straight into the headless screen: exact copies at 1:1, turned quads,
// reduced copies for small draws, and blending of tinted, translucent texels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A picture with no two neighbours alike, so a texel off by one shows.
Bitmap Pattern(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.At(x, y);
            p[0] = static_cast<uint8_t>(x * 37 + y * 11);
            p[1] = static_cast<uint8_t>(y * 53 + x * 7);
            p[2] = static_cast<uint8_t>((x ^ y) * 29);
            p[3] = 255;
        }
    return b;
}

class DirectDrawingTest : public ::testing::Test {
  protected:
    // Draws `tex` with corners in screen pixels from the bottom left (bottom-left,
    // bottom-right, top-right, top-left of the texture) and returns the screen.
    Bitmap Draw(Texture& tex, const Vec2 corners[4], Color tint = Color::white()) {
        RenderContext ctx(*renderer, renderer->width(), renderer->height(), nullptr);
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        ctx.DrawQuad(&tex, corners, uv, tint);
        return renderer->ReadScreen();
    }
    void Clear(Color c) {
        SDL_Surface* s = renderer->surface();
        ASSERT_NE(s, nullptr);
        Bitmap fill(s->w, s->h, c);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                        fill.At(0, y), static_cast<size_t>(s->w) * 4);
    }
    Engine eng;
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(40, 30);
};

// At exactly one texel a pixel the texture lands unchanged, filtered or not.
TEST_F(DirectDrawingTest, OneToOneDrawCopiesTheTexture) {
    for (Texture::Filter f : {Texture::Filter::Bilinear, Texture::Filter::Point}) {
        Clear(Color::black());
        Texture tex(Pattern(16, 12));
        tex.filter = f;
        const Vec2 c[4] = {{5, 3}, {21, 3}, {21, 15}, {5, 15}};
        Bitmap shot = Draw(tex, c);
        int wrong = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                wrong += std::memcmp(shot.At(5 + x, 30 - 15 + y), tex.pixels().At(x, y), 4) != 0;
        EXPECT_EQ(wrong, 0) << "filter " << static_cast<int>(f);
        EXPECT_EQ(shot.GetPixel(4, 20), Color::black()) << "nothing drawn outside the quad";
        EXPECT_EQ(shot.GetPixel(21, 20), Color::black());
    }
}

// A quarter turn goes through the rotated path and still puts every texel in its place,
// including the texture's edge rows and columns.
TEST_F(DirectDrawingTest, QuarterTurnPlacesEveryTexel) {
    Clear(Color::black());
    Texture tex(Pattern(9, 6));
    // The texture's top edge runs up the screen's left side: texel (x, y) from the top left
    // lands at screen column 10 + y, row 20 + x from the bottom.
    const Vec2 c[4] = {{16, 20}, {16, 29}, {10, 29}, {10, 20}};
    Bitmap shot = Draw(tex, c);
    int wrong = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const int sx = 10 + y, syFromBottom = 20 + x;
            wrong += std::memcmp(shot.At(sx, 29 - syFromBottom), tex.pixels().At(x, y), 4) != 0;
        }
    EXPECT_EQ(wrong, 0);
}

// Enlarged, a black and a white column blend smoothly across, upright and turned alike.
TEST_F(DirectDrawingTest, EnlargedDrawsBlendNeighbours) {
    Bitmap two(2, 2, Color::black());
    std::memset(two.At(1, 0), 255, 4);
    std::memset(two.At(1, 1), 255, 4);
    Texture tex(two);
    // Upright: u runs right along the screen; turned: u runs up it.
    const Vec2 upright[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    const Vec2 turned[4] = {{8, 0}, {8, 8}, {0, 8}, {0, 0}};
    for (const Vec2* c : {upright, turned}) {
        Clear(Color::black());
        Bitmap shot = Draw(tex, c);
        // Texel centres sit at 2 and 6 pixels: in between, x / 4 - 0.375 of the way to white.
        const int expected[8] = {0, 0, 32, 96, 159, 223, 255, 255};
        for (int i = 0; i < 8; ++i) {
            const uint8_t* p = c == upright ? shot.At(i, 30 - 4) : shot.At(4, 29 - i);
            EXPECT_NEAR(p[0], expected[i], 2) << (c == upright ? "upright " : "turned ") << i;
        }
    }
}

// Drawn at a quarter of its size, a texture shows the average of its texels: one white
// column in four gives a quarter grey, where bilinear sampling alone would hit only black.
TEST_F(DirectDrawingTest, SmallDrawsAverageTheTexture) {
    Clear(Color::black());
    Bitmap stripes(32, 32, Color::black());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; x += 4) std::memset(stripes.At(x, y), 255, 4);
    Texture tex(stripes);
    const Vec2 c[4] = {{8, 8}, {16, 8}, {16, 16}, {8, 16}};
    Bitmap shot = Draw(tex, c);
    for (int x = 8; x < 16; ++x) EXPECT_NEAR(shot.At(x, 18)[0], 64, 2) << "column " << x;
}

// Translucent and tinted texels blend over what is there (straight alpha in the texture).
TEST_F(DirectDrawingTest, TranslucentAndTintedTexelsBlend) {
    struct Case {
        Color texel, tint, under;
        int r, g, b;
    } cases[] = {
        {Color(1, 0, 0, 0.5f), Color::white(), Color::black(), 128, 0, 0},
        {Color(1, 1, 1, 1), Color(0.5f, 1, 0, 1), Color::black(), 128, 255, 0},
        {Color(0, 0, 1, 1), Color(1, 1, 1, 0.25f), Color::white(), 191, 191, 255},
        {Color(0, 1, 0, 0), Color::white(), Color(0.2f, 0.4f, 0.6f, 1), 51, 102, 153},
    };
    for (const Case& k : cases) {
        Clear(k.under);
        Texture tex(Bitmap(4, 4, k.texel));
        const Vec2 c[4] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
        Bitmap shot = Draw(tex, c, k.tint);
        const uint8_t* p = shot.At(4, 30 - 4);
        EXPECT_NEAR(p[0], k.r, 1);
        EXPECT_NEAR(p[1], k.g, 1);
        EXPECT_NEAR(p[2], k.b, 1);
    }
}

// Quads that share an edge cover each pixel once, also where the edge runs through pixel
// centres (a sliced panel's parts at half-pixel places): a translucent pair leaves no seam.
TEST_F(DirectDrawingTest, QuadsSharingAnEdgeCoverEachPixelOnce) {
    struct Case {
        const char* what;
        Vec2 a[4], b[4];  // bottom-left, bottom-right, top-right, top-left
        int pixels;       // the two quads' area
    } cases[] = {
        {"side by side", {{2.5f, 3}, {10.5f, 3}, {10.5f, 9}, {2.5f, 9}},
         {{10.5f, 3}, {18.5f, 3}, {18.5f, 9}, {10.5f, 9}}, 16 * 6},
        {"stacked", {{4, 2.5f}, {12, 2.5f}, {12, 10.5f}, {4, 10.5f}},
         {{4, 10.5f}, {12, 10.5f}, {12, 18.5f}, {4, 18.5f}}, 8 * 16},
        {"side by side, mirrored", {{10.5f, 3}, {2.5f, 3}, {2.5f, 9}, {10.5f, 9}},
         {{18.5f, 3}, {10.5f, 3}, {10.5f, 9}, {18.5f, 9}}, 16 * 6},
        {"stacked, flipped", {{4, 10.5f}, {12, 10.5f}, {12, 2.5f}, {4, 2.5f}},
         {{4, 18.5f}, {12, 18.5f}, {12, 10.5f}, {4, 10.5f}}, 8 * 16},
    };
    for (const Case& k : cases) {
        Clear(Color::black());
        Texture tex(Bitmap(4, 4, Color(1, 1, 1, 0.5f)));
        Draw(tex, k.a);
        Bitmap shot = Draw(tex, k.b);
        int lit = 0, twice = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const int v = shot.At(x, y)[0];
                lit += v > 0;
                twice += v > 160;
            }
        EXPECT_EQ(twice, 0) << k.what;
        EXPECT_EQ(lit, k.pixels) << k.what;
    }
}

// A translucent picture: alpha varies from texel to texel, some texels clear.
Bitmap TranslucentPattern(int w, int h) {
    Bitmap b = Pattern(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.At(x, y)[3] = static_cast<uint8_t>((x * 71 + y * 43) % 5 * 60);
    return b;
}

// What an upright quad should show at surface pixel (px, py) (y down), worked out in floating
// point: the bilinear sample of the premultiplied texels at the pixel centre (edges clamped),
// tinted and put over `under`. False when the pixel centre is outside the quad or within a
// hair of its edge (where either answer is right).
bool Expected(const Bitmap& tex, float left, float top, float w, float h, Color tint,
              const uint8_t* under, int px, int py, float out[4]) {
    const float s = (px + 0.5f - left) / w, t = (py + 0.5f - top) / h;
    const float edge = 0.02f / std::max(w, h);
    if (s < edge || s > 1 - edge || t < edge || t > 1 - edge) return false;
    const float u = s * tex.width - 0.5f, v = t * tex.height - 0.5f;
    const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
    const float fu = u - iu, fv = v - iv;
    auto texel = [&](int x, int y, int c) {
        const uint8_t* p =
            tex.At(std::clamp(x, 0, tex.width - 1), std::clamp(y, 0, tex.height - 1));
        return c == 3 ? p[3] : p[c] * p[3] / 255.0f;
    };
    const float f[4] = {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
    float sample[4];
    for (int c = 0; c < 4; ++c) {
        const float top0 = texel(iu, iv, c) * (1 - fu) + texel(iu + 1, iv, c) * fu;
        const float bottom0 = texel(iu, iv + 1, c) * (1 - fu) + texel(iu + 1, iv + 1, c) * fu;
        sample[c] = (top0 * (1 - fv) + bottom0 * fv) * f[c];
    }
    for (int c = 0; c < 4; ++c) out[c] = sample[c] + under[c] * (1 - sample[3] / 255.0f);
    return true;
}

// Upright quads enlarged, reduced a little and shifted by parts of a pixel, tinted or not,
// over a background, show the filtered texture everywhere (within rounding), and drawn in
// strips through clips they show exactly the same pixels as drawn whole.
TEST(DirectDrawingSpanTest, UprightQuadsShowTheFilteredTextureAndClipsChangeNothing) {
    struct Case {
        const char* name;
        int tw, th;
        float left, bottom, w, h;
        Color tint;
        bool translucent;
    } cases[] = {
        {"enlarged", 13, 9, 3.3f, 4.6f, 41.7f, 30.2f, Color::white(), false},
        {"near one to one", 50, 40, -0.4f, 2.25f, 48.5f, 39.1f, Color::white(), true},
        {"reduced", 70, 60, 5.1f, 1.7f, 42.3f, 36.9f, Color::white(), true},
        {"tinted", 20, 24, 1.6f, 0.3f, 52.0f, 43.4f, Color(0.9f, 0.5f, 0.2f, 0.7f), true},
        {"past the screen", 16, 16, -20.5f, -9.25f, 80.1f, 70.3f, Color(1, 1, 1, 0.5f), false},
    };
    Engine eng;
    auto renderer = Renderer::CreateHeadless(64, 48);
    SDL_Surface* surface = renderer->surface();
    ASSERT_NE(surface, nullptr);
    Bitmap backdrop(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = backdrop.At(x, y);
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 5), p[2] = 90;
            p[3] = 255;
        }
    auto draw = [&](Texture& tex, const Vec2 c[4], Color tint, const std::vector<Rect>& clips) {
        for (int y = 0; y < 48; ++y)
            std::memcpy(
                static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                backdrop.At(0, y), 64 * 4);
        RenderContext ctx(*renderer, 64, 48, nullptr);
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        if (clips.empty()) ctx.DrawQuad(&tex, c, uv, tint);
        for (const Rect& r : clips) {
            ctx.PushClip(r);
            ctx.DrawQuad(&tex, c, uv, tint);
            ctx.PopClip();
        }
        return renderer->ReadScreen();
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Texture tex(k.translucent ? TranslucentPattern(k.tw, k.th) : Pattern(k.tw, k.th));
        const Vec2 c[4] = {{k.left, k.bottom},
                           {k.left + k.w, k.bottom},
                           {k.left + k.w, k.bottom + k.h},
                           {k.left, k.bottom + k.h}};
        const Bitmap whole = draw(tex, c, k.tint, {});
        int checked = 0, wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                float want[4];
                if (!Expected(tex.pixels(), k.left, 48 - (k.bottom + k.h), k.w, k.h, k.tint,
                              backdrop.At(x, y), x, y, want)) {
                    continue;
                }
                ++checked;
                for (int ch = 0; ch < 3; ++ch)
                    if (std::fabs(whole.At(x, y)[ch] - want[ch]) > 2.5f) ++wrong;
            }
        EXPECT_GT(checked, 500);
        EXPECT_EQ(wrong, 0);
        // Rows of 5 and columns of 7 pixels, each drawn under its own clip.
        std::vector<Rect> rows, cols;
        for (int y = 0; y < 48; y += 5) rows.push_back({0, static_cast<float>(y), 64, 5});
        for (int x = 0; x < 64; x += 7) cols.push_back({static_cast<float>(x), 0, 7, 48});
        auto differing = [&](const Bitmap& b) {
            int n = 0;
            for (size_t i = 0; i < b.rgba.size(); i += 4)
                n += std::memcmp(&b.rgba[i], &whole.rgba[i], 4) != 0;
            return n;
        };
        EXPECT_EQ(differing(draw(tex, c, k.tint, rows)), 0) << "in rows";
        EXPECT_EQ(differing(draw(tex, c, k.tint, cols)), 0) << "in columns";
        // The 128-bit loops give the same pixels as the wide ones (where the machine has them).
        RenderContext::UseWideVectors(false);
        EXPECT_EQ(differing(draw(tex, c, k.tint, {})), 0) << "with 128-bit loops";
        EXPECT_EQ(differing(draw(tex, c, k.tint, cols)), 0) << "with 128-bit loops, in columns";
        RenderContext::UseWideVectors(true);
    }
}

// Reduced copies halve the size (rounding up), average with alpha weighting, and follow new
// pixels.
TEST(TextureLevelTest, LevelsHalveAndFollowNewPixels) {
    Bitmap b(6, 3, Color::clear());
    std::memcpy(b.At(0, 0), "\xff\x00\x00\xff", 4);  // one opaque red texel beside a clear one
    Texture tex(b);
    EXPECT_EQ(&tex.Level(0), &tex.pixels());
    const Bitmap& l1 = tex.Level(1);
    EXPECT_EQ(l1.width, 3);
    EXPECT_EQ(l1.height, 2);
    EXPECT_EQ(l1.At(0, 0)[0], 255) << "clear texels do not darken the colour";
    EXPECT_NEAR(l1.At(0, 0)[3], 128, 1);
    EXPECT_EQ(tex.Level(2).width, 2);
    EXPECT_EQ(tex.Level(2).height, 1);
    EXPECT_EQ(tex.Level(Texture::kMaxLevel).width, 1);
    EXPECT_NEAR(tex.Premultiplied(1).At(0, 0)[0], 128, 1);

    tex.SetPixels(Bitmap(4, 4, Color::white()));
    EXPECT_EQ(tex.Level(1).width, 2);
    EXPECT_EQ(tex.Level(1).At(1, 1)[1], 255);
    EXPECT_EQ(tex.Premultiplied(0).At(3, 3)[2], 255);
}

}  // namespace

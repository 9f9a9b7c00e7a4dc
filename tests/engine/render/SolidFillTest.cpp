// Solid rectangles drawn straight into the headless screen (FillRect, untextured upright
// quads, a clear inside a clip) land on the pixels whose centres they hold, in their own
// colour channel for channel, put over what was there with the blend's rounding.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Engine.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"

namespace solid_fill_test {

using namespace engine;

// A backdrop whose channels all differ from each other and from pixel to pixel.
void Backdrop(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>(x * 9 + 20), p[1] = static_cast<uint8_t>(y * 7 + 5);
            p[2] = static_cast<uint8_t>(200 - x * 3), p[3] = 255;
        }
}

// The colour as drawn (8 bits a channel, rounded) over pixel `d`: premultiplied source plus
// the destination times (255 - alpha) / 255, rounded.
void Expected(Color c, const uint8_t* d, bool replace, uint8_t out[4]) {
    auto b = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    const int s[4] = {b(c.r), b(c.g), b(c.b), b(c.a)};
    for (int ch = 0; ch < 4; ++ch) {
        if (replace) {
            out[ch] = static_cast<uint8_t>(s[ch]);
            continue;
        }
        const int src = ch == 3 ? s[3] : (s[ch] * s[3] + 127) / 255;
        const int t = d[ch] * (255 - s[3]) + 128;
        out[ch] = static_cast<uint8_t>(src + ((t + (t >> 8)) >> 8));
    }
}

TEST(SolidFillTest, RectanglesFillTheirPixelsInTheirOwnColour) {
    enum class How { FillRect, Quad, ClippedClear };
    struct Case {
        const char* name;
        How how;
        Color color;
        Rect r;     // pixels from the bottom left
        int x0, x1;  // columns filled (from the left)
        int y0, y1;  // rows filled (from the top)
    } cases[] = {
        {"opaque", How::FillRect, Color(0.9f, 0.2f, 0.05f, 1), {2, 3, 10, 5}, 2, 12, 12, 17},
        {"translucent", How::FillRect, Color(0.1f, 0.6f, 0.95f, 0.6f), {0, 0, 20, 20}, 0, 20, 0, 20},
        {"pixel centres decide", How::FillRect, Color(0.3f, 0.8f, 0.4f, 0.35f),
         {4.4f, 2.6f, 5.2f, 6.0f}, 4, 10, 11, 17},
        {"untextured quad", How::Quad, Color(0.8f, 0.1f, 0.7f, 0.45f), {3, 1, 12, 9}, 3, 15, 10, 19},
        {"clear in a clip", How::ClippedClear, Color(0.25f, 0.5f, 1.0f, 0.5f), {5, 5, 6, 4}, 5, 11,
         11, 15},
    };
    Engine eng;
    auto renderer = Renderer::CreateHeadless(20, 20);
    SDL_Surface* s = renderer->surface();
    ASSERT_NE(s, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Backdrop(s);
        Bitmap before(20, 20);
        for (int y = 0; y < 20; ++y)
            std::memcpy(before.At(0, y), static_cast<uint8_t*>(s->pixels) + y * s->pitch, 80);
        {
            RenderContext ctx(*renderer, 20, 20, nullptr);
            if (k.how == How::FillRect) {
                ctx.FillRect(k.r, k.color);
            } else if (k.how == How::Quad) {
                const Vec2 c[4] = {{k.r.x, k.r.y},
                                   {k.r.x + k.r.width, k.r.y},
                                   {k.r.x + k.r.width, k.r.y + k.r.height},
                                   {k.r.x, k.r.y + k.r.height}};
                const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
                ctx.DrawQuad(nullptr, c, uv, k.color);
            } else {
                ctx.PushClip(k.r);
                ctx.Clear(k.color);
                ctx.PopClip();
            }
        }
        int wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const uint8_t* got = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                uint8_t want[4];
                std::memcpy(want, before.At(x, y), 4);
                if (x >= k.x0 && x < k.x1 && y >= k.y0 && y < k.y1)
                    Expected(k.color, before.At(x, y), k.how == How::ClippedClear, want);
                if (std::memcmp(got, want, 4) != 0) {
                    if (++wrong < 4)
                        ADD_FAILURE() << x << "," << y << ": got " << int(got[0]) << " "
                                      << int(got[1]) << " " << int(got[2]) << " " << int(got[3])
                                      << ", want " << int(want[0]) << " " << int(want[1]) << " "
                                      << int(want[2]) << " " << int(want[3]);
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace solid_fill_test

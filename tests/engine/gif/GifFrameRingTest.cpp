/*
 * Tests a ring of frames that drops the oldest once its capacity is reached and shrinks wide
 * pictures to a capture width by averaging blocks of pixels. Most tests push flat pictures whose
 * byte value identifies the frame, then read them back through Snapshot(). Scale() is also called
 * directly and compared with a plain block mean worked out in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/gif/GifFrameRing.h"

using namespace engine;

namespace {
// Fills all four channels, alpha included, with the same value, so one byte is enough to recognise
// a frame.
GifFrame Solid(int w, int h, uint8_t value) {
    GifFrame f;
    f.width = w;
    f.height = h;
    f.rgba.assign(static_cast<size_t>(w) * h * 4, value);
    return f;
}
}  // namespace

TEST(GifFrameRing, KeepsOnlyTheLastFramesOldestFirst) {
    GifFrameRing ring(4);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(ring.Push(Solid(8, 8, static_cast<uint8_t>(i))));
    // pushed() counts every accepted frame, including the six that have already been dropped.
    EXPECT_EQ(ring.pushed(), 10u);
    auto frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frames[i]->rgba[0], 6 + i);

    // Shrinking drops from the old end: of 6, 7, 8 and 9, the frames 8 and 9 stay.
    ring.SetCapacity(2);
    frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->rgba[0], 8);
}

TEST(GifFrameRing, SnapshotIsUnchangedByLaterPushes) {
    GifFrameRing ring(2);
    ring.Push(Solid(4, 4, 1));
    ring.Push(Solid(4, 4, 2));
    auto held = ring.Snapshot();
    // Five pushes into a ring of two displace both held frames, so the snapshot must keep them
    // alive and their pixels must not be reused.
    for (int i = 0; i < 5; ++i) ring.Push(Solid(4, 4, 100));
    EXPECT_EQ(held[0]->rgba[0], 1);
    EXPECT_EQ(held[1]->rgba[0], 2);
    EXPECT_EQ(ring.size(), 2u);
}

TEST(GifFrameRing, ScalesDownToTheCaptureWidthByAveraging) {
    GifFrameRing ring(3, 8);
    // 16 x 8 with alternating black and white columns averages to mid grey at 8 x 4.
    GifFrame stripes = Solid(16, 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 1; x < 16; x += 2)
            for (int c = 0; c < 4; ++c) stripes.rgba[(y * 16 + x) * 4 + c] = 200;
    ASSERT_TRUE(ring.Push(stripes));
    auto f = ring.Snapshot().back();
    EXPECT_EQ(f->width, 8);
    EXPECT_EQ(f->height, 4);
    // Each 2 x 2 block covers one column of 0 and one of 200, so its mean is exactly 100 in every
    // channel.
    for (size_t i = 0; i < f->rgba.size(); ++i) ASSERT_EQ(f->rgba[i], 100) << i;

    // A factor of 1.5: a half-dark, half-light picture keeps its edge in the middle.
    GifFrame halves = Solid(12, 6, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 6; x < 12; ++x)
            for (int c = 0; c < 4; ++c) halves.rgba[(y * 12 + x) * 4 + c] = 200;
    ASSERT_TRUE(ring.Push(halves));
    f = ring.Snapshot().back();
    ASSERT_EQ(f->width, 8);
    ASSERT_EQ(f->height, 4);
    // Block edges fall on whole source pixels: output column 3 covers source columns 4 and 5, all
    // dark, and column 4 covers only column 6, which is light. No block straddles the edge, so no
    // in-between shade may appear.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(f->rgba[(y * 8 + x) * 4], x < 4 ? 0 : 200) << x;

    // Narrower than the capture width: kept as it is, honouring the row stride.
    std::vector<uint8_t> padded(3 * 24, 7);
    ASSERT_TRUE(ring.Push(padded.data(), 4, 3, 24));
    f = ring.Snapshot().back();
    EXPECT_EQ(f->width, 4);
    // Each 24-byte source row holds 16 bytes of pixels, and the stored frame leaves the 8 bytes of
    // padding out.
    EXPECT_EQ(f->rgba.size(), 4u * 3 * 4);
}

// Every output pixel is its block's rounded mean, channel by channel, for uneven factors,
// tall blocks (past 16-bit row sums), padded rows and extreme values.
TEST(GifFrameRing, ScaledPixelsAreTheRoundedMeansOfTheirBlocks) {
    struct Case {
        int w, h, stride, ow, oh;
    };
    // In the 64 x 600 to 7 x 2 case a block is 300 rows tall, so a single column of 255 already
    // sums to 76500, more than 16 bits hold.
    for (const Case& k : {Case{37, 23, 37 * 4 + 12, 10, 6}, Case{37, 23, 37 * 4, 13, 9},
                          Case{64, 600, 64 * 4, 7, 2}, Case{64, 600, 64 * 4, 1, 1},
                          Case{9, 5, 9 * 4, 1, 1}}) {
        std::vector<uint8_t> px(static_cast<size_t>(k.stride) * k.h);
        // A fixed seed and wrapping unsigned arithmetic give the same pixels on every run, so a
        // failure can be repeated.
        uint32_t seed = 12345;
        for (uint8_t& v : px) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t r = seed >> 16;
            // About two values in seven are forced to 255 or 0, to exercise the ends of the range.
            v = r % 7 == 0 ? 255 : r % 7 == 1 ? 0 : static_cast<uint8_t>(r);
        }
        GifFrame out;
        GifFrameRing::Scale(px.data(), k.w, k.h, k.stride, k.ow, k.oh, out);
        ASSERT_EQ(out.rgba.size(), static_cast<size_t>(k.ow) * k.oh * 4);
        for (int oy = 0; oy < k.oh; ++oy)
            for (int ox = 0; ox < k.ow; ++ox) {
                // Rounding both edges down makes neighbouring blocks meet without gap or overlap:
                // 37 columns into 10 gives 0 to 3, then 3 to 7, with the end excluded.
                const int x0 = ox * k.w / k.ow, x1 = std::max(x0 + 1, (ox + 1) * k.w / k.ow);
                const int y0 = oy * k.h / k.oh, y1 = std::max(y0 + 1, (oy + 1) * k.h / k.oh);
                for (int c = 0; c < 4; ++c) {
                    long sum = 0;
                    for (int y = y0; y < y1; ++y)
                        for (int x = x0; x < x1; ++x) sum += px[static_cast<size_t>(y) * k.stride + x * 4 + c];
                    const long n = static_cast<long>(x1 - x0) * (y1 - y0);
                    // Adding half the count before dividing rounds to nearest: over 9 pixels a sum
                    // of 40 gives 4 and a sum of 41 gives 5.
                    ASSERT_EQ(out.rgba[(static_cast<size_t>(oy) * k.ow + ox) * 4 + c], (sum + n / 2) / n)
                        << k.w << "x" << k.h << " -> " << k.ow << "x" << k.oh << " at " << ox << "," << oy;
                }
            }
    }
}

TEST(GifFrameRing, IgnoresBadPictures) {
    GifFrameRing ring(3);
    // 64 bytes are exactly a 4 x 4 picture, so each call below is refused for the one argument it
    // gets wrong.
    std::vector<uint8_t> px(64, 0);
    EXPECT_FALSE(ring.Push(nullptr, 4, 4));
    EXPECT_FALSE(ring.Push(px.data(), 0, 4));
    EXPECT_FALSE(ring.Push(px.data(), 4, 4, 8));  // stride shorter than a row
    EXPECT_EQ(ring.size(), 0u);
}

#include <gtest/gtest.h>

#include "engine/gif/GifFrameRing.h"

using namespace engine;

namespace {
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
    EXPECT_EQ(ring.pushed(), 10u);
    auto frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frames[i]->rgba[0], 6 + i);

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
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(f->rgba[(y * 8 + x) * 4], x < 4 ? 0 : 200) << x;

    // Narrower than the capture width: kept as it is, honouring the row stride.
    std::vector<uint8_t> padded(3 * 24, 7);
    ASSERT_TRUE(ring.Push(padded.data(), 4, 3, 24));
    f = ring.Snapshot().back();
    EXPECT_EQ(f->width, 4);
    EXPECT_EQ(f->rgba.size(), 4u * 3 * 4);
}

TEST(GifFrameRing, IgnoresBadPictures) {
    GifFrameRing ring(3);
    std::vector<uint8_t> px(64, 0);
    EXPECT_FALSE(ring.Push(nullptr, 4, 4));
    EXPECT_FALSE(ring.Push(px.data(), 0, 4));
    EXPECT_FALSE(ring.Push(px.data(), 4, 4, 8));  // stride shorter than a row
    EXPECT_EQ(ring.size(), 0u);
}

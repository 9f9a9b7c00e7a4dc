/*
 * Tests a bounded queue that takes RGBA pictures through Push(), scales them to a capture width
 * and hands back the newest ones through Snapshot(). The tests call Snapshot() straight after the
 * last Push() with no wait between, so it has to account for pictures still waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gif/GifCaptureQueue.h"

using engine::GifCaptureQueue;

namespace {

// A 4 x 2 picture whose every pixel holds `shade`.
std::vector<uint8_t> Picture(uint8_t shade) { return std::vector<uint8_t>(4 * 2 * 4, shade); }

TEST(GifCaptureQueue, KeepsEveryPushedFrameInOrderScaledAndWithinTheLimit) {
    GifCaptureQueue q(5, 2);
    // Far more frames than may wait at once: Push() waits for room, so none is lost.
    for (int i = 0; i < 40; ++i) {
        const auto p = Picture(static_cast<uint8_t>(i));
        ASSERT_TRUE(q.Push(p.data(), 4, 2));
    }
    const auto frames = q.Snapshot();
    // Shades 0 to 39 went in and five are kept, so 35 to 39 remain. Each picture is one flat
    // shade, so halving 4 x 2 to 2 x 1 leaves the values unchanged and they identify the frame.
    ASSERT_EQ(frames.size(), 5u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->width, 2);
        EXPECT_EQ(frames[i]->height, 1);
        EXPECT_EQ(frames[i]->rgba[0], 35 + i) << "the newest five, oldest first";
    }
    // A width of 0 turns scaling off.
    q.Configure(5, 0);
    q.Clear();
    EXPECT_EQ(q.size(), 0u);
    const auto p = Picture(7);
    ASSERT_TRUE(q.Push(p.data(), 4, 2));
    EXPECT_EQ(q.Snapshot().at(0)->width, 4) << "kept at its size after the change";
}

TEST(GifCaptureQueue, RefusesBadPicturesAndStopsWithFramesWaiting) {
    GifCaptureQueue q(3, 0);
    const auto p = Picture(1);
    EXPECT_FALSE(q.Push(nullptr, 4, 2));
    EXPECT_FALSE(q.Push(p.data(), 0, 2));
    // Four pixels of four bytes need 16 bytes a row, so a stride of 8 is refused.
    EXPECT_FALSE(q.Push(p.data(), 4, 2, 8));  // rows shorter than the width
    EXPECT_EQ(q.size(), 0u);
    {
        GifCaptureQueue busy(3, 0);
        for (int i = 0; i < 4; ++i) busy.Push(p.data(), 4, 2);
    }  // destroyed at once, whatever still waits
}

}  // namespace

namespace gif_capture_queue_test {

TEST(GifCaptureQueue, HeldPicturesAreScaledUncopiedAndLetGoOnceStored) {
    GifCaptureQueue q(50, 2);
    // Weak pointers watch each picture's lifetime without prolonging it.
    std::vector<std::weak_ptr<const void>> lets;
    std::vector<std::shared_ptr<std::vector<uint8_t>>> pictures;
    for (int i = 0; i < 20; ++i) {
        auto p = std::make_shared<std::vector<uint8_t>>(Picture(static_cast<uint8_t>(10 * i)));
        const uint8_t* data = p->data();
        pictures.push_back(p);
        lets.push_back(p);
        ASSERT_TRUE(q.Push(std::shared_ptr<const void>(p), data, 4, 2));
    }
    EXPECT_FALSE(q.Push(nullptr, pictures[0]->data(), 4, 2)) << "no hold";
    EXPECT_FALSE(q.Push(std::shared_ptr<const void>(pictures[0]), pictures[0]->data(), 4, 2, 8));
    // Drops the test's own references, so from here only the queue could keep a picture alive. The
    // refused pushes above still need pictures[0], so this comes after them.
    pictures.clear();
    const auto frames = q.Snapshot();
    ASSERT_EQ(frames.size(), 20u) << "none lost";
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->width, 2);
        EXPECT_EQ(frames[i]->rgba[0], 10 * i);
        EXPECT_TRUE(lets[i].expired()) << "the queue still holds picture " << i;
    }
}

}  // namespace gif_capture_queue_test

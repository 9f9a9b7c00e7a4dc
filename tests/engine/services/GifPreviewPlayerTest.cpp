/*
 * Encodes a tiny GIF, plays it through GifPreviewPlayer with fixed ticks of 1/60 second, and
 * checks frame order, timing, looping and the refusal of bad files. The red level of each encoded
 * frame marks it, so the pixels of the player's texture can be matched to the frame number it
 * reports.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/gif/GifEncoder.h"
#include "engine/render/Texture.h"
#include "engine/services/GifPreviewPlayer.h"
#include "engine/ui/RawImage.h"

using namespace engine;

namespace {
// Writes a GIF of solid frames with the given red levels at 10 frames per second.
std::string WriteClip(const std::string& path, const std::vector<uint8_t>& reds) {
    std::vector<std::shared_ptr<const GifFrame>> frames;
    for (uint8_t r : reds) {
        auto f = std::make_shared<GifFrame>();
        f->width = 8;
        f->height = 6;
        // Filling with 255 sets blue and alpha; the loop then overwrites red and green, so each
        // pixel is (r, 0, 255, 255).
        f->rgba.assign(8 * 6 * 4, 255);
        for (size_t i = 0; i < f->rgba.size(); i += 4) {
            f->rgba[i] = r;
            f->rgba[i + 1] = 0;
        }
        frames.push_back(f);
    }
    GifEncoderSettings s;
    s.framesPerSecond = 10;
    s.threads = 1;
    auto bytes = GifEncoder(s).Encode(frames);
    EXPECT_TRUE(bytes);
    EXPECT_TRUE(Files::WriteAtomic(path, bytes->data(), bytes->size()));
    return path;
}
}  // namespace

TEST(GifPreviewPlayer, PlaysEveryFrameInTimeAndLoops) {
    Engine eng;
    const std::string path =
        WriteClip(std::string(MUGLOO_BINARY_DIR) + "/gif-preview-test.gif", {0, 120, 250});
    auto* go = eng.CreateObject("Preview");
    auto* raw = go->AddComponent<RawImage>();
    auto* player = go->AddComponent<GifPreviewPlayer>();
    ASSERT_TRUE(player->Play(path));
    ASSERT_TRUE(player->texture());
    EXPECT_EQ(raw->texture, player->texture()) << "shown in the UI image";
    std::vector<int> shown;
    std::vector<int> reds;
    // Stopping at 0.75 s, in the middle of the eighth frame, keeps small rounding in the summed
    // ticks from changing the result. Wraps at 0.3 and 0.6 s make the two loops.
    for (int i = 0; i < 45; ++i) {  // 0.75 s: frames of 0.1 s start at 0, 0.1, ... 0.7
        eng.Tick(1.0 / 60);
        // Only changes are recorded, so a skipped or repeated frame would show up in the list.
        if (shown.empty() || shown.back() != player->currentFrame()) {
            shown.push_back(player->currentFrame());
            reds.push_back(player->texture()->pixels().rgba[0]);
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    const int expected[] = {0, 120, 250};
    // The tolerance of 6 levels leaves room for colour changes on the way through the GIF palette.
    for (size_t i = 0; i < reds.size(); ++i) EXPECT_NEAR(reds[i], expected[shown[i]], 6) << i;
    EXPECT_EQ(player->loopsPlayed(), 2);
}

TEST(GifPreviewPlayer, RefusesWhatIsNotAGif) {
    Engine eng;
    const std::string path = std::string(MUGLOO_BINARY_DIR) + "/gif-preview-bad.gif";
    // The signature is right but no valid picture data follows, so checking the first bytes alone
    // would not be enough to refuse it.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("GIF89a but not really")));
    auto* player = eng.CreateObject("Preview")->AddComponent<GifPreviewPlayer>();
    Debug::Clear();
    EXPECT_FALSE(player->Play(path));
    EXPECT_FALSE(player->Play(path + ".missing"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(Debug::Contains("Gif preview: cannot play"));
    // After two refused files the player must still get through ordinary frames with nothing to
    // show.
    eng.RunFrames(3);
}

/*
 * Exercises a recorder that samples rendered screens into a bounded list of scaled frames and
 * encodes them to a GIF on worker threads. Frames enter either through engine ticks while
 * recording or directly through CaptureFrame, and Generate reports its result through a callback
 * during a later tick. The tests therefore mix two clocks: simulated time passed to Tick, which
 * paces capture, and real time, which the encoder needs. The fixture supplies a 90 x 160 headless
 * screen and a recorder, while the last two tests build their own engine to control when the
 * renderer appears or how big it is.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/gif/GifDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdsInterstitial.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/GifRecorder.h"

using namespace engine;

namespace {

class GifRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng.AddSubsystem(Renderer::CreateHeadless(90, 160));
        auto* go = eng.CreateObject("Recorder");
        rec = go->AddComponent<GifRecorder>();
        rec->framesPerSecond = 15;
        rec->captureWidth = 45;
        rec->maxFramesKept = 100;
        rec->encoderThreads = 2;
        eng.Tick(1.0 / 60);
    }
    // Runs frames until `done` or 10 s of real time have passed.
    bool TickUntil(const std::function<bool()>& done) {
        // The limit uses the real clock because workers do not advance with the simulated 1/60 s
        // ticks; the short sleep below gives them time to run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            eng.Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met by the last tick before the deadline still counts.
        return done();
    }
    // A picture of one colour.
    static std::vector<uint8_t> Solid(int w, int h, uint8_t r) {
        // Filling with 255 makes alpha opaque and leaves green and blue at full; only red varies
        // with r.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = r;
        return px;
    }

    // ctest runs each case in its own process at the same time: one folder per case.
    const std::string dir = std::string(MUGLOO_BINARY_DIR) + "/gif-recorder-test-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Engine eng;
    GifRecorder* rec = nullptr;
};

}  // namespace

TEST_F(GifRecorderTest, TakesScreenFramesAtItsRateAndWidthUntilStopped) {
    rec->Record();
    eng.RunFrames(60);  // one second at 60 frames per second
    EXPECT_NEAR(static_cast<double>(rec->frameCount()), 15.0, 1.0);
    auto frames = rec->Frames();
    ASSERT_FALSE(frames.empty());
    // Height follows the screen's proportions: 160 * 45 / 90 = 80.
    EXPECT_EQ(frames.back()->width, 45);
    EXPECT_EQ(frames.back()->height, 80);

    rec->Stop();
    const size_t kept = rec->frameCount();
    // The same 60 ticks gave about 15 frames while recording, so an unchanged count shows that
    // capture has stopped.
    eng.RunFrames(60);
    EXPECT_EQ(rec->frameCount(), kept) << "stop keeps the frames and takes no more";

    rec->Record();
    EXPECT_EQ(rec->frameCount(), 0u) << "a new recording starts empty";
}

// A full-screen advert is not part of the game: no frames while it covers the screen.
TEST_F(GifRecorderTest, TakesNoFramesWhileAnAdvertCoversTheScreen) {
    // The advert network is reached through static calls, so its state is reset both before and
    // after this test.
    AdsNetwork::ResetForTesting();
    AdsNetwork::SetFillDelay(0);
    AdsInterstitial ad("test-interstitial");
    ad.LoadAd(AdsRequest{});
    ASSERT_TRUE(TickUntil([&] { return ad.IsLoaded(); }));
    rec->Record();
    eng.RunFrames(30);
    const size_t before = rec->frameCount();
    EXPECT_GT(before, 0u);
    ad.Show();
    eng.RunFrames(60);
    // Without this check, an advert that closed early or never opened would make the frame count
    // below meaningless.
    ASSERT_TRUE(AdsNetwork::Get().showingInterstitial());
    EXPECT_EQ(rec->frameCount(), before);
    ASSERT_TRUE(AdsNetwork::Get().CloseAd());
    eng.RunFrames(60);
    // 60 ticks at 15 frames per second should add about 15 frames, so 10 leaves room for timing at
    // the edges.
    EXPECT_GT(rec->frameCount(), before + 10) << "recording goes on once the advert is closed";
    AdsNetwork::ResetForTesting();
}

TEST_F(GifRecorderTest, KeepsOnlyTheMostRecentFramesWithinItsLimit) {
    rec->maxFramesKept = 10;
    rec->Record();
    // At 15 frames per second this offers about 150 frames for 10 places.
    eng.RunFrames(600);  // ten seconds
    EXPECT_EQ(rec->frameCount(), 10u);
}

TEST_F(GifRecorderTest, GeneratesOffTheMainThreadAndCallsBackOnIt) {
    rec->Record();
    // Feeding pixels directly, with no ticks, makes the frame count exactly six. The red values 0,
    // 40, ... 200 fit in a byte and make each picture different.
    for (int i = 0; i < 6; ++i) {
        auto px = Solid(90, 160, static_cast<uint8_t>(40 * i));
        rec->CaptureFrame(px.data(), 90, 160);
    }
    rec->Stop();
    const std::string path = dir + "/clip.gif";
    const auto mainThread = std::this_thread::get_id();
    std::optional<GifRecorderResult> result;
    std::thread::id calledOn;
    ASSERT_TRUE(rec->Generate(path, [&](const GifRecorderResult& r) {
        result = r;
        calledOn = std::this_thread::get_id();
    }));
    EXPECT_FALSE(result) << "the callback comes during a later frame";
    EXPECT_FALSE(rec->Generate(path, {})) << "one generation at a time";
    ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
    // TickUntil ticks the engine on this thread, so equal ids show the callback ran here and not
    // on an encoder thread.
    EXPECT_EQ(calledOn, mainThread);
    ASSERT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->frames, 6u);
    ASSERT_TRUE(result->bytes);
    EXPECT_EQ(Files::ReadAll(path).value_or("").size(), result->bytes->size());
    // Decoding the written file checks that it is a readable GIF with all frames at the scaled
    // size, not just that some bytes were saved.
    auto clip = GifDecoder::DecodeFile(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames.size(), 6u);
    EXPECT_EQ(clip->width, 45);
    EXPECT_EQ(clip->height, 80);
    EXPECT_FALSE(rec->isGenerating());
}

TEST_F(GifRecorderTest, FailuresStillCallBackAndLeaveTheOldFile) {
    std::optional<GifRecorderResult> result;
    auto keep = [&](const GifRecorderResult& r) { result = r; };

    // Nothing recorded.
    Debug::Clear();
    // Generate still returns true with no frames: the request is accepted, and the failure arrives
    // through the callback.
    ASSERT_TRUE(rec->Generate(dir + "/empty.gif", keep));
    ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(Debug::Contains("Gif - generation failed"));
    EXPECT_FALSE(Files::Exists(dir + "/empty.gif"));

    // A path whose folder is a file.
    rec->Record();
    auto px = Solid(90, 160, 9);
    rec->CaptureFrame(px.data(), 90, 160);
    ASSERT_TRUE(Files::WriteAtomic(dir + "/blocker", std::string("x")));
    // The earlier result must be cleared, or TickUntil would return at once and the checks would
    // read the old failure.
    result.reset();
    ASSERT_TRUE(rec->Generate(dir + "/blocker/clip.gif", keep));
    ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->error.empty());
    EXPECT_EQ(Files::ReadAll(dir + "/blocker").value_or(""), "x");
}

TEST_F(GifRecorderTest, DestroyedWhileGeneratingNeverCallsBack) {
    rec->Record();
    auto px = Solid(90, 160, 9);
    for (int i = 0; i < 3; ++i) rec->CaptureFrame(px.data(), 90, 160);
    bool called = false;
    ASSERT_TRUE(rec->Generate(dir + "/gone.gif", [&](const GifRecorderResult&) { called = true; }));
    // Destroys the recorder while its request is open; rec must not be used after this.
    eng.DestroyImmediate(&rec->gameObject());
    eng.RunFrames(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the worker finish
    // A finished encode could only be delivered by a tick, so these frames give a wrong callback
    // its chance to happen.
    eng.RunFrames(5);
    EXPECT_FALSE(called);
}

// Uses no fixture, because that would add the renderer before the recorder exists. The first tick
// here runs the recorder with no renderer at all.
TEST(GifRecorderLateRenderer, PicksUpARendererMadeAfterItWasEnabled) {
    Engine eng;
    auto* rec = eng.CreateObject("Recorder")->AddComponent<GifRecorder>();
    eng.Tick(1.0 / 60);
    eng.AddSubsystem(Renderer::CreateHeadless(40, 80));
    rec->Record();
    eng.RunFrames(30);
    EXPECT_GT(rec->frameCount(), 5u);
}

namespace gif_recorder_hold_test {

// Every drawn frame is taken while the next ones are drawn (a big screen scales slower than
// it draws): each kept frame shows the colour of the frame it was taken from, none is lost.
TEST(GifRecorderHeldFrames, EachFrameShowsTheFrameItWasTakenFrom) {
    Engine eng;
    eng.AddSubsystem(Renderer::CreateHeadless(720, 1280));
    auto* cam = eng.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -10});
    auto* rec = eng.CreateObject("Recorder")->AddComponent<GifRecorder>();
    // The interval of one microsecond is far shorter than a 1/60 s tick, so a frame is due on each
    // tick.
    rec->framesPerSecond = 1e6f;  // every frame
    rec->captureWidth = 36;
    rec->maxFramesKept = 100;
    eng.Tick(1.0 / 60);
    rec->Record();
    // Red grows by 10 a frame and ends at 240; more than 25 frames would overflow its byte.
    const int frames = 24;
    for (int i = 0; i < frames; ++i) {
        // Red carries the frame number: i = 0 gives 0x0A0040, red 10, and i = 23 gives 0xF00040,
        // red 240.
        cam->backgroundColor = Color::Hex(static_cast<uint32_t>(0x0A0000 * (i + 1) + 0x40));
        eng.Tick(1.0 / 60);
    }
    rec->Stop();
    // Read straight after Stop with no further tick, so frames still being scaled must be included
    // too.
    const auto kept = rec->Frames();
    ASSERT_EQ(kept.size(), static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(kept[static_cast<size_t>(i)]->valid());
        // The background fills the whole screen, so the first pixel's red byte identifies the
        // source frame: kept[4] must hold 50.
        EXPECT_EQ(kept[static_cast<size_t>(i)]->rgba[0], 10 * (i + 1)) << "frame " << i;
    }
}

}  // namespace gif_recorder_hold_test

/*
 * Runs GIF recording, preview and sharing end to end in a headless engine, with an encoder that
 * writes files to disk. The fixture registers one scene with a camera, a recorder and the share
 * component with its message, button and preview. A test plays by running frames between the start
 * and stop of a capture, asks for the preview, then ticks until the outcome shows, because
 * encoding takes real time. Results are read from the visible objects, the debug log and the
 * decoded file. Each restart loads the scene again, so pointers into the previous one must not be
 * kept.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/gif/GifDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "shell/GifShare.h"
#include "shell/Toast.h"

using namespace engine;

namespace {

// Gives every frame another picture, as a game does (an encoder merges frames that repeat).
class ChangingBackground : public Component {
  public:
    void Update() override {
        ++m_frame;
        // Red repeats every 30 frames and blue every 45, so the pair comes back only after 90. At
        // frame 31 red is 1/30 as at frame 1, but blue is about 0.31 instead of 0.98.
        GetComponent<Camera>()->backgroundColor =
            Color((m_frame % 30) / 30.0f, 0.5f, 1.0f - (m_frame % 45) / 45.0f);
    }

  private:
    int m_frame = 0;
};

class GifShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A GIF left by an earlier run could satisfy the file checks, so the folder goes first. It
        // must happen before the scene loads, as the tests expect the result folder to exist by
        // then.
        std::filesystem::remove_all(dir);
        Application::SetDataDirectory(dir);
        ShareSheet::SetHeadlessForTesting(true);
        eng.AddSubsystem(Renderer::CreateHeadless(90, 160));
        // The builder runs again at each load of "Game", which is what gives a restarted game new
        // objects.
        eng.RegisterScene("Game", [] {
            auto* camera = NewObject("Main Camera");
            camera->AddComponent<Camera>();
            camera->AddComponent<ChangingBackground>();
            auto* host = NewObject("GifShare");
            auto* rec = host->AddComponent<GifRecorder>();
            // The tests run 60 frames per second of play, so about every fourth one is captured:
            // 180 frames give 45 pictures.
            rec->framesPerSecond = 15;
            rec->captureWidth = 45;
            // Room for 10 s at 15 fps. The longest game here lasts 3 s, so the limit never cuts
            // into the expected frame counts.
            rec->maxFramesKept = 150;
            rec->encoderThreads = 2;
            auto* share = host->AddComponent<GifShare>();
            share->GeneratingPreviewMsg = NewObject("GeneratingPreviewMsg");
            share->GeneratingPreviewMsg->AddComponent<Text>()->text = "Making your GIF...";
            share->ShareButton = NewObject("ShareButton");
            auto* preview = NewObject("Preview");
            preview->AddComponent<RawImage>();
            share->_capturePreview = preview->AddComponent<GifPreviewPlayer>();
        });
        eng.SetSceneList({"Game"});
        StartGame();
        // Drops what the setup logged, so later log checks match only what the test itself caused.
        Debug::Clear();
    }
    void TearDown() override {
        // The headless switch and the data directory are static and would outlive this test's
        // engine.
        ShareSheet::SetHeadlessForTesting(std::nullopt);
        Application::SetDataDirectory("");
    }
    // `share` belongs to the loaded scene, so it is looked up again after every load. The new
    // scene gets one tick before the lookup.
    void StartGame() {
        ASSERT_TRUE(eng.LoadScene("Game"));
        eng.Tick(1.0 / 60);
        share = eng.FindObjectOfType<GifShare>();
        ASSERT_NE(share, nullptr);
    }
    // Engine time advances 1/60 s per round, but the limit is ten seconds of real time, since the
    // encoder works by the real clock. The short sleep leaves the encoder threads time to run.
    bool TickUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            eng.Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the very last tick still counts.
        return done();
    }
    bool ButtonShown() { return share->ShareButton->activeSelf(); }
    bool MessageShown() { return share->GeneratingPreviewMsg->activeSelf(); }
    // Records `seconds` of play, as a game does from its start to its end.
    void PlayGame(double seconds) {
        share->StartCapture();
        // Seconds become frames: 3.0 gives 180 and 0.5 gives 30. No real time is waited for.
        eng.RunFrames(static_cast<int>(seconds * 60));
        share->StopCapture();
    }

    // ctest runs each case in its own process at the same time: one folder per case.
    const std::string dir = std::string(MUGLOO_BINARY_DIR) + "/gif-share-test-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Engine eng;
    GifShare* share = nullptr;
};

}  // namespace

TEST_F(GifShareTest, RecordsAGameAndShowsTheShareButtonOnlyOnceTheGifIsReady) {
    EXPECT_EQ(share->fileNamePath, dir + "/gifresult/result-tempcapt.gif");
    EXPECT_TRUE(Files::IsDirectory(dir + "/gifresult"));
    EXPECT_TRUE(MessageShown());
    EXPECT_FALSE(ButtonShown());

    PlayGame(3.0);
    share->PreviewCapture();
    // No frame has run since the request, so the button must still be hidden here.
    EXPECT_FALSE(ButtonShown()) << "hidden until the generation callback";
    EXPECT_TRUE(MessageShown());
    ASSERT_TRUE(TickUntil([&] { return ButtonShown(); }));
    EXPECT_FALSE(MessageShown());

    for (const char* line :
         {"Gif - startCapture", "Gif - stopCapture", "Gif - PreviewCapture", "capture results ok "})
        EXPECT_TRUE(Debug::Contains(line)) << line;
    auto clip = GifDecoder::DecodeFile(share->fileNamePath);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(static_cast<double>(clip->frames.size()), 45.0, 1.0);  // 3 s at 15 fps
    // The recorder's captureWidth, half the renderer's 90 pixels.
    EXPECT_EQ(clip->width, 45);

    GifPreviewPlayer* preview = share->_capturePreview.get();
    ASSERT_TRUE(preview->isPlaying());
    // The image must show the player's own texture object, so that the frames the player advances
    // through appear on screen.
    EXPECT_EQ(preview->GetComponent<RawImage>()->texture, preview->texture());
    const int first = preview->currentFrame();
    // 12 frames are 0.2 s, about three GIF frames at 15 fps. That is far less than the 45-frame
    // clip, so it cannot have looped back to the first one.
    eng.RunFrames(12);
    EXPECT_NE(preview->currentFrame(), first) << "the preview plays";
}

TEST_F(GifShareTest, TwoGamesInARowWriteTheSameFile) {
    PlayGame(1.0);
    share->PreviewCapture();
    ASSERT_TRUE(TickUntil([&] { return ButtonShown(); }));
    const std::string firstPath = share->fileNamePath;

    StartGame();  // the game is restarted: a new scene, a new GifShare
    // The first game's GIF is still on disk, yet the new scene must not offer it.
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(share->fileNamePath, firstPath);
    PlayGame(2.0);
    share->PreviewCapture();
    ASSERT_TRUE(TickUntil([&] { return ButtonShown(); }));
    auto clip = GifDecoder::DecodeFile(firstPath);
    ASSERT_TRUE(clip);
    // One second gives about 15 frames and two give about 30, so the count tells which game the
    // file holds.
    EXPECT_NEAR(static_cast<double>(clip->frames.size()), 30.0, 1.0) << "the second game's GIF";
}

TEST_F(GifShareTest, SharesTheFileWithTheProductNameAndTheBuildsStoreLink) {
    EXPECT_EQ(GifShare::ShareSubject(), "Check out Mugloo for Android on Google Play Store");
    EXPECT_EQ(
        GifShare::ShareBody(),
        std::string("Put yourself into the game with \"Mugloo\" for Android ") + MUGLOO_STORE_LINK);
    EXPECT_EQ(GifShare::StoreLink(), MUGLOO_STORE_LINK);
    // Nothing was recorded in this test; the request is logged with the path all the same.
    share->OnClickShare();
    EXPECT_TRUE(Debug::Contains("Share request: file " + share->fileNamePath));
    EXPECT_TRUE(Debug::Contains(GifShare::ShareBody()));
    // Headless, nothing was shared, and the log says so.
    EXPECT_TRUE(Debug::Contains("Share result: NotShared, selected app: "));
    EXPECT_FALSE(Debug::Contains("Share result: Completed"));
}

TEST_F(GifShareTest, StopAndPreviewWaitsHalfASecondAndLeavesTheButtonAlone) {
    PlayGame(1.0);
    share->StopAndPreview();
    eng.RunFrames(24);  // 0.4 s
    // 0.4 s is still inside the half-second wait, so generation must not have begun.
    EXPECT_FALSE(share->recorder()->isGenerating());
    // The button never appears on this path, so the hidden message is the sign that the preview is
    // ready.
    ASSERT_TRUE(TickUntil([&] { return !MessageShown(); }));
    EXPECT_TRUE(share->_capturePreview->isPlaying());
    EXPECT_FALSE(ButtonShown());
}

// Without a GIF the preview says so and the button stays hidden; a fault (the file cannot be
// written) is also told in a toast, a game over before anything was recorded is not.
TEST_F(GifShareTest, WithoutAGifThePlayerIsToldAndTheButtonStaysHidden) {
    struct Case {
        const char* what;
        double played;         // seconds recorded
        bool pathIsADirectory;  // the GIF's file cannot be written
        bool toast;
    };
    const Case cases[] = {
        {"nothing recorded", 0, false, false},
        {"the GIF cannot be written", 0.5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        // Both cases wait for the same failure line, so one left by the first would end the
        // second's wait at once.
        Debug::Clear();
        // A directory now stands where the GIF should go. Its child "x" keeps it from being empty,
        // so a plain remove cannot clear it away either.
        if (c.pathIsADirectory) std::filesystem::create_directories(share->fileNamePath + "/x");
        // Zero seconds skips the capture altogether: neither start nor stop is called.
        if (c.played > 0) PlayGame(c.played);
        share->PreviewCapture();
        ASSERT_TRUE(TickUntil([&] { return Debug::Contains("capture results failed"); }));
        // Gives a toast a few frames to appear, so that its absence in the first case means
        // something.
        eng.RunFrames(3);
        EXPECT_EQ(Debug::Contains(std::string("Toast: ") + GifShare::GifFailedMessage), c.toast);
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(share->GeneratingPreviewMsg->GetComponent<Text>()->text, GifShare::NoGifText);
        EXPECT_FALSE(ButtonShown());
        EXPECT_FALSE(share->_capturePreview->isPlaying());
        if (c.toast) {
            shell::Toast* toast = shell::Toast::Find();
            ASSERT_NE(toast, nullptr);
            EXPECT_TRUE(toast->shown());
            EXPECT_EQ(toast->message(), GifShare::GifFailedMessage);
        }
        std::filesystem::remove_all(share->fileNamePath);
    }
}

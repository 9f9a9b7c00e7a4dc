/*
 * Drives the camera scene through its buttons and judges the result by the CameraCapture object's
 * fields, the debug log and the saved image. Tests that need a picture register synthetic cameras
 * first, then open the scene, press the start button and run a few frames, because the picture's
 * size and orientation are not known at once. The camera list is reached through static calls and
 * does not belong to the engine, so a new engine does not empty it.
 */
#include <gtest/gtest.h>

#include <regex>

#include "CharacterFixture.h"
#include "characters/CameraCapture.h"
#include "engine/Files.h"
#include "engine/services/CameraDevices.h"
#include "engine/services/CameraTexture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

using characters::CameraCapture;
using engine::CameraDevices;

namespace {

class CameraCaptureTest : public mugloo_test::CharacterFixture {
  protected:
    void TearDown() override {
        // Without this, one test's cameras would still be registered when the next test counts its
        // devices.
        CameraDevices::ClearSynthetic();
        CharacterFixture::TearDown();
    }
    // Load also runs one frame, so start-up is over when a test reads the fields. EXPECT_NE does
    // not stop the test, so a caller can get null back.
    CameraCapture* Open() {
        Load(characters::kCameraCaptureScene);
        auto* cc = eng->FindObjectOfType<CameraCapture>();
        EXPECT_NE(cc, nullptr);
        return cc;
    }
    // ASSERT_NE returns from this helper only: a missing button fails the test, but the caller
    // still runs its next line.
    void Press(const char* name) {
        auto* o = eng->Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Press();
    }
};

TEST_F(CameraCaptureTest, ShowsTheRunningCameraUprightAndMirroredAsItReports) {
    engine::SyntheticCameraSpec rear;
    rear.name = "rear";
    engine::SyntheticCameraSpec front;
    front.name = "front";
    front.isFrontFacing = true;
    front.rotationAngle = 90;
    front.verticallyMirrored = true;
    front.width = 480;
    front.height = 640;
    CameraDevices::AddSynthetic(rear);
    CameraDevices::AddSynthetic(front);
    CameraCapture* cc = Open();
    EXPECT_EQ(cc->numberDevices, 2);
    EXPECT_TRUE(engine::Debug::Contains("num device: 2"));
    EXPECT_FALSE(cc->camTexture) << "no camera until the start button";

    Press("startStopCamera_Clicked");
    ASSERT_TRUE(cc->camTexture);
    EXPECT_EQ(cc->rawImageDisplay->texture, cc->camTexture);
    // One frame after the start the camera's size is still unknown, which the log line shows;
    // three more are enough for the ratio and orientation.
    Frames(1);
    EXPECT_TRUE(engine::Debug::Contains("Still waiting another frame for correct info..."));
    Frames(3);
    EXPECT_FLOAT_EQ(cc->videoRatio, 640.0f / 480.0f);
    EXPECT_FLOAT_EQ(cc->imageFitter->aspectRatio, 640.0f / 480.0f);
    EXPECT_EQ(cc->rawImageDisplay->uvRect, cc->defaultRect);
    EXPECT_EQ(cc->rawImageDisplay->transform().localScale(), cc->defaultScale);

    Press("swapCamera_Clicked");
    EXPECT_EQ(cc->currentCameraIndex, 1);
    EXPECT_TRUE(engine::Debug::Contains("current cam 1"));
    Frames(4);
    EXPECT_EQ(cc->device.name, "front");
    // The picture turns against the reported angle, so 90 becomes -90, and it reads back as -90,
    // not as 270.
    EXPECT_FLOAT_EQ(cc->rotationVector.z, -90);
    EXPECT_FLOAT_EQ(cc->rawImageDisplay->transform().localEulerAngles().z, -90);
    EXPECT_EQ(cc->rawImageDisplay->uvRect, cc->fixedRect);
    EXPECT_EQ(cc->rawImageDisplay->transform().localScale(), cc->fixedScale);
    // The ratio takes the reported width and height as they are, 480 / 640 = 0.75, even though
    // this picture is turned by 90 degrees.
    EXPECT_FLOAT_EQ(cc->videoRatio, 480.0f / 640.0f);

    Press("swapCamera_Clicked");  // after the last: the first again
    EXPECT_EQ(cc->currentCameraIndex, 0);
    EXPECT_TRUE(engine::Debug::Contains("current cam 0 0"));
}

TEST_F(CameraCaptureTest, SwappingWithOneCameraRestartsCameraZero) {
    CameraDevices::AddSynthetic({});
    CameraCapture* cc = Open();
    Press("startStopCamera_Clicked");
    // Keep the old texture before the swap replaces the field; the checks below need it to show
    // that it stopped and is not the one in use.
    auto first = cc->camTexture;
    Press("swapCamera_Clicked");
    EXPECT_EQ(cc->currentCameraIndex, 0);
    ASSERT_TRUE(cc->camTexture);
    EXPECT_NE(cc->camTexture, first) << "a fresh start";
    EXPECT_FALSE(first->isPlaying()) << "one running camera at a time";
    EXPECT_TRUE(cc->camTexture->isPlaying());
}

TEST_F(CameraCaptureTest, SavingWritesAFaceInThePlayersFolderAndAddsNoCharacter) {
    CameraDevices::AddSynthetic({});
    CameraCapture* cc = Open();
    Press("startStopCamera_Clicked");
    Frames(5);
    const std::string path = cc->takePhoto_Clicked();
    ASSERT_FALSE(path.empty());
    // The pattern is anchored at its end only, so the data directory in front of /Players may be
    // any path.
    EXPECT_TRUE(std::regex_search(
        path, std::regex(R"(/Players/capture_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-\d{3}\.png$)")))
        << path;
    auto face = engine::Bitmap::Load(path);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->width, 500);
    EXPECT_EQ(face->height, 500);
    // Alpha is stored in bytes, so the limits leave room for rounding: up to 2 of 255 passes as
    // clear, and 253 or more as opaque.
    EXPECT_LT(face->GetPixel(2, 2).a, 0.01f) << "outside the oval";
    EXPECT_GT(face->GetPixel(250, 250).a, 0.99f) << "the camera picture inside it";
    EXPECT_TRUE(Data().AllPlayers.empty());
    EXPECT_EQ(eng->activeSceneName(), characters::kCameraCaptureScene);
}

// On a phone of any shape, or a window wider than tall, the saved face is the frame's picture:
// the camera's picture (as wide as the oval) fills it across and nothing shows outside it.
TEST_F(CameraCaptureTest, TheSavedFaceIsWhatTheFrameShowsOnEveryScreenShape) {
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{540, 960}, Size{540, 1170}, Size{768, 1024}, Size{1280, 720}}) {
        // NewEngine reads these two when it makes the headless screen, so they must be set before
        // it runs.
        screenWidth = sz.w, screenHeight = sz.h;
        NewEngine();
        // The previous round's camera outlives its engine; without this the second round would
        // have two.
        CameraDevices::ClearSynthetic();
        CameraDevices::AddSynthetic({});
        CameraCapture* cc = Open();
        ASSERT_NE(cc, nullptr);
        Press("startStopCamera_Clicked");
        Frames(5);
        const std::string path = cc->takePhoto_Clicked();
        const std::string at = std::to_string(sz.w) + "x" + std::to_string(sz.h);
        ASSERT_FALSE(path.empty()) << at;
        auto face = engine::Bitmap::Load(path);
        ASSERT_TRUE(face) << at;
        ASSERT_EQ(face->width, 500) << at;
        // The points lie close to the edge: with an oval 440 wide around x = 250, x = 40 is 210
        // from the centre against a half width of 220.
        for (const auto& [x, y] : {std::pair{250, 80}, std::pair{250, 420}, std::pair{40, 250},
                                  std::pair{460, 250}, std::pair{250, 250}})
            EXPECT_GT(face->GetPixel(x, y).a, 0.99f) << "inside the oval at " << x << "," << y
                                                     << " on " << at;
        for (const auto& [x, y] : {std::pair{3, 3}, std::pair{496, 3}, std::pair{3, 496},
                                  std::pair{496, 496}})
            EXPECT_LT(face->GetPixel(x, y).a, 0.01f) << "outside the oval at " << x << "," << y
                                                     << " on " << at;
        engine::Files::Delete(path);
    }
}

TEST_F(CameraCaptureTest, WithoutACameraOnlyTheWayBackShowsAndStartingDoesNothingHarmful) {
    // Clearing the synthetic cameras does not remove a real one, and the expectations below hold
    // only with no device at all.
    if (!CameraDevices::List().empty()) GTEST_SKIP() << "this machine has a webcam";
    CameraCapture* cc = Open();
    EXPECT_EQ(cc->numberDevices, 0);
    for (const char* name : {"startStopCamera_Clicked", "swapCamera_Clicked", "takePhoto_Clicked"})
        EXPECT_EQ(eng->Find(name), nullptr) << name << " shows";
    EXPECT_NE(eng->Find("CloseButtonClicked"), nullptr);
    // The buttons cannot be found here, so Press would fail; the handlers are called directly to
    // show that they cope with no device.
    cc->startStopCamera_Clicked();
    cc->swapCamera_Clicked();
    Frames(2);
    EXPECT_FALSE(cc->camTexture);
    EXPECT_TRUE(engine::Debug::Contains("No camera available"));
}

TEST_F(CameraCaptureTest, ScreenRectOfAFrameDropsFractionsWhenAsked) {
    CameraCapture* cc = Open();
    auto& rt = *cc->imageParent;
    engine::Rect exact = CameraCapture::RectTransformToScreenSpace(rt, nullptr, false);
    engine::Rect cut = CameraCapture::RectTransformToScreenSpace(rt, nullptr, true);
    // The frame is the full-width square at the bottom of the 540 x 960 screen.
    EXPECT_NEAR(exact.x, 0, 1e-3f);
    // Screen y counts up from the bottom edge: measured from the top, this square would start at
    // 420.
    EXPECT_NEAR(exact.y, 0, 1e-3f);
    EXPECT_NEAR(exact.width, 540, 1e-3f);
    EXPECT_NEAR(exact.height, 540, 1e-3f);
    EXPECT_EQ(cut.x, std::trunc(exact.x));
    // The width is the distance between the two cut edges, not the cut width. For x = 0.6 and
    // width 10.5 the edges are cut to 0 and 11, giving 11, where cutting the width alone would
    // give 10.
    EXPECT_EQ(cut.width, std::trunc(exact.x + exact.width) - std::trunc(exact.x));
}

}  // namespace

/*
 * Checks live camera textures, the take-a-picture picker and the conversion of raw camera rows to
 * RGBA, using synthetic cameras in place of hardware. Cameras, queued answers, the log and the
 * data directory are reached through static calls and outlive a test, so the fixture resets them
 * around each one. Picker requests are answered through a callback during a later Engine tick,
 * which is why those tests ask, tick and only then look at the result.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/services/CameraDevices.h"
#include "engine/services/CameraPicker.h"
#include "engine/services/CameraSourceV4L2.h"
#include "engine/services/CameraTexture.h"
#include "engine/services/PickerAnswers.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder; a leftover from an earlier process with the same id is removed first.
        dir = mugloo_test::TempRoot() / ("camera_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Application::SetDataDirectory(dir.string());
        CameraDevices::ClearSynthetic();
        PickerAnswers::Clear();
        Debug::Clear();
    }
    void TearDown() override {
        CameraDevices::ClearSynthetic();
        // The data directory is pointed elsewhere before its folder is deleted, so nothing is left
        // set to a path that is gone.
        Application::SetDataDirectory("");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(CameraTest, LiveTextureWaitsForItsFirstPictureThenMoves) {
    SyntheticCameraSpec rear;
    rear.name = "rear";
    SyntheticCameraSpec front;
    front.name = "front";
    front.isFrontFacing = true;
    front.rotationAngle = 90;
    front.verticallyMirrored = true;
    CameraDevices::AddSynthetic(rear);
    CameraDevices::AddSynthetic(front);
    auto list = CameraDevices::List();
    // The checks below rely on List returning just the two added cameras in the order they were
    // added, so index 1 is the front one.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[1].isFrontFacing);

    CameraTexture tex("front");
    EXPECT_EQ(tex.width(), 16);
    ASSERT_TRUE(tex.Play());
    // The first two refreshes bring no picture and the width stays at the placeholder 16; the
    // third brings the 640 x 480 one.
    EXPECT_FALSE(tex.Refresh());  // warming up
    EXPECT_EQ(tex.width(), 16);
    EXPECT_FALSE(tex.Refresh());
    ASSERT_TRUE(tex.Refresh());
    EXPECT_EQ(tex.width(), 640);
    EXPECT_EQ(tex.height(), 480);
    // The angle is only reported. The size stays 640 x 480 rather than 480 x 640, so turning the
    // picture is up to whoever shows it.
    EXPECT_EQ(tex.videoRotationAngle(), 90);
    EXPECT_TRUE(tex.videoVerticallyMirrored());
    Bitmap first = tex.pixels();
    ASSERT_TRUE(tex.Refresh());
    EXPECT_NE(first.rgba, tex.pixels().rgba) << "the pattern must move";
    tex.Stop();
    EXPECT_FALSE(tex.isPlaying());
    EXPECT_FALSE(tex.Refresh());

    CameraTexture missing("no such camera");
    EXPECT_FALSE(missing.Play());
}

TEST_F(CameraTest, TakePictureWithoutACameraGivesNone) {
    Engine eng;
    auto& picker = CameraPicker::Get();
    // Starting from "unset" tells a callback that never ran apart from one that answered none.
    std::optional<std::string> got = "unset";
    picker.TakePicture([&](const std::optional<std::string>& p) { got = p; }, 512);
    EXPECT_EQ(got, std::optional<std::string>("unset")) << "answers come on a later frame";
    eng.Tick(1.0 / 60);
    // This machine may have a webcam; without one the answer is none with a log line.
    if (CameraDevices::List().empty()) {
        EXPECT_EQ(got, std::nullopt);
        EXPECT_TRUE(Debug::Contains("No camera available"));
    }
}

TEST_F(CameraTest, TakePictureSavesTheCamerasNextPictureScaled) {
    CameraDevices::AddSynthetic({});
    Engine eng;
    auto& picker = CameraPicker::Get();
    std::optional<std::string> got;
    bool done = false;
    picker.TakePicture(
        [&](const std::optional<std::string>& p) {
            got = p;
            done = true;
        },
        320);
    // The picture may need several frames because the camera warms up first; ten ticks bound the
    // wait, so a lost answer fails the test instead of hanging it.
    for (int i = 0; i < 10 && !done; ++i) eng.Tick(1.0 / 60);
    ASSERT_TRUE(done);
    ASSERT_TRUE(got);
    auto b = Bitmap::Load(*got);
    ASSERT_TRUE(b);
    // The limit of 320 applies to the longer side and the shape is kept: 640 x 480 is halved to
    // 320 x 240.
    EXPECT_EQ(b->width, 320);
    EXPECT_EQ(b->height, 240);
    EXPECT_TRUE(Files::IsInside(*got, Application::persistentDataPath()));
}

TEST_F(CameraTest, QueuedCameraAnswerWins) {
    CameraDevices::AddSynthetic({});
    // Answers are used up in the order queued, one per TakePicture. A queued none counts as an
    // answer too: the first request gets it although a synthetic camera is present.
    PickerAnswers::QueueCamera(std::nullopt);
    PickerAnswers::QueueCamera(std::string("/tmp/x.jpg"));
    Engine eng;
    std::vector<std::optional<std::string>> got;
    CameraPicker::Get().TakePicture([&](const auto& p) { got.push_back(p); }, 100);
    eng.Tick(1.0 / 60);
    CameraPicker::Get().TakePicture([&](const auto& p) { got.push_back(p); }, 100);
    eng.Tick(1.0 / 60);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::nullopt);
    EXPECT_EQ(got[1], std::optional<std::string>("/tmp/x.jpg"));
}

}  // namespace

namespace {

TEST(CameraSourceV4L2, YuyvPicturesBecomeRgbaRowByRow) {
    // Two rows of two pixel pairs, with 4 bytes of padding per row: white | black,
    // red | blue (BT.601 limited range).
    const uint8_t rows[] = {235, 128, 235, 128, 16, 128, 16, 128, 9, 9, 9, 9,
                            81,  90,  81,  240, 41, 240, 41, 110, 9, 9, 9, 9};
    // Each pixel pair is stored as Y U Y V, so 4 pixels take 8 bytes and the stride is 8 + 4 = 12.
    // Stepping by 8 instead would start the second row on the padding and shift red and blue out
    // of place.
    Bitmap b = CameraSourceV4L2::YuyvToRgba(rows, 12, 4, 2);
    ASSERT_EQ(b.width, 4);
    ASSERT_EQ(b.height, 2);
    auto rgb = [&](int x, int y) {
        const uint8_t* p = b.At(x, y);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(rgb(0, 0), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(rgb(3, 0), (std::array<int, 4>{0, 0, 0, 255}));
    // Pixel 1 is the second of the red pair and pixel 2 the first of the blue pair, so both halves
    // of a pair must take their shared colour values. The loose limits allow for rounding in the
    // conversion.
    auto red = rgb(1, 1), blue = rgb(2, 1);
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 15);
    EXPECT_LT(red[2], 15);
    EXPECT_LT(blue[0], 15);
    EXPECT_LT(blue[1], 15);
    EXPECT_GT(blue[2], 240);
}

}  // namespace

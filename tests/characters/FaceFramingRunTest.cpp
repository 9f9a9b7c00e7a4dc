// A new character from a real portrait, as a player makes it when the photo frames itself:
// pick the photo, wait, confirm without any gesture. The saved face must show her face
// filling the oval. Screenshots: /tmp/mugloo-face-framing/.
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "tests/support/TestPhotos.h"
#include "characters/CamCap.h"
#include "characters/DataService.h"
#include "engine/vision/FaceDetector.h"
#include "tests/app/AppHarness.h"

namespace fs = std::filesystem;

TEST(FaceFramingRun, APickedPortraitIsSavedWithTheFaceFillingTheOval) {
    const std::string photo = mugloo_test::TestPhoto("astronaut.png");
    ASSERT_TRUE(engine::Files::Exists(photo)) << "run tools/test-photos.sh";
    mugloo_test::AppHarness app(mugloo_test::TempRoot() / "mugloo-face-framing-run");
    ASSERT_TRUE(app.Play("wait 0.5\nselect ageDropdown 10\nwait 1\n"
                         "load CreateCharacterScene\nwait 0.5\n"
                         "pick " + photo + "\npress GalleryButton\nframes 2\n"));
    auto* cap = app.eng->FindObjectOfType<characters::CamCap>();
    ASSERT_NE(cap, nullptr);
    // The search runs on a worker in real time while the frames run.
    for (int i = 0; i < 2000 && cap->faceSearchPending(); ++i) {
        app.eng->RunFrames(1, 1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(app.Play("frames 2\nshot /tmp/mugloo-face-framing/framed.png\n"
                         "press TakePhoto_Clicked\nwait 1\n"
                         "shot /tmp/mugloo-face-framing/characters.png\n"));
    ASSERT_TRUE(engine::Debug::Contains("Face found: framed it"));

    const auto& players = characters::DataService::Instance().SaveData().AllPlayers;
    ASSERT_EQ(players.size(), 1u);
    auto face = engine::Bitmap::Load(players[0].ImageFilePath);
    ASSERT_TRUE(face);
    ASSERT_EQ(face->width, 500);
    face->SavePng("/tmp/mugloo-face-framing/face.png");
    // The saved face, searched again: one face, in the middle of the oval (centre (250, 250),
    // 440 x 480), about half its height.
    const auto found = engine::FaceDetector::Main(*face);
    ASSERT_TRUE(found) << "no face in the saved picture";
    const engine::Vec2 c = found->rect.center();
    EXPECT_LT(std::fabs(c.x - 250), 0.1f * 440) << c.x;
    EXPECT_LT(std::fabs(c.y - 250), 0.1f * 480) << c.y;
    EXPECT_GT(found->rect.height, 0.35f * 480);
    EXPECT_LT(found->rect.height, 0.75f * 480);
}

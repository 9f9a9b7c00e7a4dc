/*
 * Checks the two steps that turn a screen into a face image: choosing the square to cut, and
 * rendering a camera into a 500 x 500 PNG of that square with a transparent background. The first
 * test is plain arithmetic on screen sizes. The second builds a small scene, ticks it once and
 * hands the chosen square to the screenshot, then checks that the camera has its own settings
 * back.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <filesystem>

#include "characters/FaceCut.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using characters::FaceCut;
using characters::PixelRect;

namespace {

TEST(FaceCut, CreationRectIsTheCentredSquareOfTheShorterSide) {
    struct Case {
        int w, h;
        PixelRect want;
    };
    // The offset is half the difference of the sides, rounded down: 1281 - 720 = 561 gives 280.
    for (const Case& c :
         {Case{1080, 1920, {0, 420, 1080, 1080}}, Case{1080, 2340, {0, 630, 1080, 1080}},
          Case{1081, 1921, {0, 420, 1081, 1081}}, Case{540, 960, {0, 210, 540, 540}},
          Case{1000, 1000, {0, 0, 1000, 1000}}, Case{1920, 1080, {420, 0, 1080, 1080}},
          Case{1281, 720, {280, 0, 720, 720}}}) {
        EXPECT_EQ(FaceCut::CreationRect(c.w, c.h), c.want) << c.w << "x" << c.h;
    }
}

// A camera with a transparent background sees one opaque square in the middle of the screen:
// the cut square holds it with transparent corners, at 500 x 500.
TEST(FaceCut, CutKeepsWhatTheCameraDrawsOnATransparentBackground) {
    engine::Engine eng;
    eng.AddSubsystem(engine::Renderer::CreateHeadless(540, 960));
    auto* camObj = eng.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->backgroundColor = engine::Color(0.2f, 0.4f, 0.9f, 0);
    cam->clearFlags = engine::Camera::ClearFlags::Nothing;
    auto* face = eng.CreateObject("Face");
    auto* sr = face->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Create(
        engine::Texture::FromBitmap(engine::Bitmap(100, 100, engine::Color(1, 0, 0, 1))), 100);
    face->transform().SetLocalScale({2, 2, 1});  // 2 x 2 world units: 216 pixels of 540
    eng.Tick(1.0 / 60);

    auto dir = mugloo_test::TempRoot() / ("facecut_" + std::to_string(::getpid()));
    // Nothing here creates the folder, so the screenshot call has to.
    std::string path = (dir / "face.png").string();
    PixelRect r = FaceCut::CreationRect(engine::Screen::width(), engine::Screen::height());
    ASSERT_TRUE(FaceCut::TakeTransparentScreenshot(*cam, r.x, r.y, r.width, r.height, path));
    EXPECT_TRUE(engine::Debug::Contains("startxy: 0:210 width/height: 540:540"));
    EXPECT_EQ(cam->clearFlags, engine::Camera::ClearFlags::Nothing) << "clear mode restored";
    EXPECT_EQ(cam->targetTexture, nullptr) << "target restored";

    auto png = engine::Bitmap::Load(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 500);
    EXPECT_EQ(png->height, 500);
    // The 540-pixel square shrinks to 500, so the 216-pixel sprite becomes 200 wide and covers 150
    // to 350: the corners stay clear and the middle is red.
    for (auto [x, y] : {std::pair{2, 2}, {497, 2}, {2, 497}, {497, 497}})
        EXPECT_LT(png->GetPixel(x, y).a, 0.01f) << x << "," << y;
    engine::Color mid = png->GetPixel(250, 250);
    EXPECT_GT(mid.a, 0.99f);
    EXPECT_GT(mid.r, 0.9f);
    EXPECT_LT(mid.g, 0.1f);
    std::filesystem::remove_all(dir);
}

}  // namespace

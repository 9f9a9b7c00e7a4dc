/*
 * Draws small scenes with the headless software renderer and checks the pixels that come back. One
 * test renders a camera on demand into its own texture and reads that; the other reads the screen
 * and compares it with a stored picture. Both make the Engine and the Renderer before the scene's
 * objects.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// The texture is 8 pixels wide, so 8 / units pixels a unit makes it span `units`: 0.5 gives 16
// pixels a unit and a square half a unit wide.
SpritePtr Solid(Color c, float units) {
    return Sprite::Create(Texture::FromBitmap(Bitmap(8, 8, c)), 8 / units);
}

// A camera with a transparent background draws into a texture; pixels read back keep
// straight alpha (as the face cut needs), and the screen is not touched.
TEST(RenderTargetTest, TransparentCameraRendersIntoATextureAndReadsBack) {
    Engine eng;
    auto r = Renderer::CreateHeadless(100, 100);
    auto* screenCam = NewObject("Main Camera")->AddComponent<Camera>();
    screenCam->backgroundColor = Color::green();
    auto* go = NewObject("Cut Camera");
    go->transform().SetPosition({10, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    // Half the view's height: 2 units over 40 pixels gives 20 pixels a unit, so the face fills
    // columns and rows 10 to 29.
    cam->orthographicSize = 1;
    cam->backgroundColor = Color::clear();
    cam->cullingMask = 1u << 5;
    cam->targetTexture = RenderTexture::Create(40, 40);
    cam->SetEnabled(false);  // rendered on demand
    auto* face = NewObject("Face");
    face->layer = 5;
    face->transform().SetPosition({10, 0, 0});
    auto* sr = face->AddComponent<SpriteRenderer>();
    sr->sprite = Solid(Color(1, 0, 0, 0.5f), 1);  // 1 unit = 20 px of the 40 px target
    auto* other = NewObject("Other");             // layer 0: culled
    // It spans y 0.5 to 1, rows 0 to 9 of the target, so pixel (20, 3) read below would be blue if
    // the mask let layer 0 through.
    other->transform().SetPosition({10, 0.75f, 0});
    other->AddComponent<SpriteRenderer>()->sprite = Solid(Color::blue(), 0.5f);

    cam->Render();
    Bitmap all = cam->targetTexture->ReadPixels();
    ASSERT_EQ(all.width, 40);
    EXPECT_EQ(all.GetPixel(0, 0).a, 0) << "background stays transparent";
    const uint8_t* mid = all.At(20, 20);
    // Red stays 255 at half alpha: a premultiplied read would give about 128.
    EXPECT_EQ(mid[0], 255);
    EXPECT_EQ(mid[1], 0);
    EXPECT_NEAR(mid[3], 128, 1);
    EXPECT_EQ(all.At(20, 3)[3], 0) << "other layers are culled";
    // A rectangle from the bottom left: the lower-left 20 x 20 quarter.
    Bitmap quarter = cam->targetTexture->ReadPixels({0, 0, 20, 20});
    ASSERT_EQ(quarter.width, 20);
    // Row 0 of the quarter is row 20 of the whole, so (19, 0) is the whole's (19, 20), inside the
    // face.
    EXPECT_EQ(quarter.At(19, 0)[3], mid[3]) << "top-right of the quarter is the face";
    EXPECT_EQ(quarter.At(0, 19)[3], 0);
    EXPECT_TRUE(cam->targetTexture->ReadPixels({-50, -50, 10, 10}).empty());

    r->Render();
    Bitmap screen = r->ReadScreen();
    EXPECT_EQ(screen.GetPixel(50, 50), Color::green());
}

// A small scene drawn by the software renderer is byte-identical to the stored golden image.
TEST(RenderTargetTest, SceneMatchesTheGoldenImage) {
    Engine eng;
    auto r = Renderer::CreateHeadless(54, 96);
    auto* cam = NewObject("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Hex(0x203040);
    auto* a = NewObject("A");
    a->transform().SetPosition({-1, 1, 0});
    a->transform().SetEulerAngles({0, 0, 30});
    auto* sa = a->AddComponent<SpriteRenderer>();
    sa->sprite = Solid(Color::Hex(0xF0C020), 2);
    auto* b = NewObject("B");
    b->transform().SetPosition({0.5f, -1, 0});
    auto* sb = b->AddComponent<SpriteRenderer>();
    sb->sprite = Solid(Color::Hex(0x30A0F0), 1.5f);
    sb->color = Color(1, 1, 1, 0.6f);
    auto* grid = NewObject("Grid")->AddComponent<LineBatch>();
    grid->width = 0.15f;
    grid->color = Color::Hex(0x80FF80, 0.8f);
    for (int i = -2; i <= 2; ++i)
        grid->segments.push_back({{-2.5f, i * 1.5f, 0}, {2.5f, i * 1.5f + 1, 0}});
    auto* line = NewObject("Line")->AddComponent<LineRenderer>();
    line->positions = {{-2, -4, 0}, {0, -3, 0}, {2, -4, 0}};
    line->startColor = Color::red();
    line->endColor = Color::white();
    line->startWidth = line->endWidth = 0.3f;
    r->Render();
    Bitmap shot = r->ReadScreen();
    // Nothing changed in between, so the bytes must match whether or not this call draws again.
    r->Render();
    EXPECT_EQ(r->ReadScreen().rgba, shot.rgba) << "same frame twice";

    std::string golden = MUGLOO_TEST_DATA;
    golden += "/render/golden_scene.png";
    // Any value counts, even 0. The picture is written before it is loaded, so such a run compares
    // the shot with itself.
    if (std::getenv("MUGLOO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(shot.SavePng(golden));
    }
    auto expected = Bitmap::Load(golden);
    ASSERT_TRUE(expected) << "missing " << golden << " (MUGLOO_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(expected->width, shot.width);
    ASSERT_EQ(expected->height, shot.height);
    int differing = 0;
    // Counts channel bytes, not pixels; the sizes asserted above keep the index inside the loaded
    // picture.
    for (size_t i = 0; i < shot.rgba.size(); ++i) differing += shot.rgba[i] != expected->rgba[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace

/*
 * Renders small world scenes off screen and reads pixels back to check where sprites, text and
 * lines land, which one ends up on top, and how large the screen is. The fixture pairs an Engine
 * with a 540 x 960 headless renderer; its tests place a camera and objects, call Render themselves
 * and then ReadScreen, so a changed object shows only after another Render. The last test hands
 * the renderer to the engine instead and goes through scene loads and ticks, because there the
 * screen's shape follows the loaded scene.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

// The default tolerance of 0.02 is about 5 steps of a 0 to 255 channel, which leaves room for
// rounding in blending. A NaN channel makes its comparison false, so it never matches.
bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol && std::fabs(a.a - b.a) <= tol;
}

// Screen pixel at (x, y) counted from the bottom left, as game code measures.
Color ScreenPixel(const Bitmap& shot, int x, int yFromBottom) {
    // Bitmap rows count from the top: in a shot 960 high, a y of 0 reads row 959 and a y of 959
    // reads row 0.
    return shot.GetPixel(x, shot.height - 1 - yFromBottom);
}

SpritePtr SolidSprite(Color c, int w = 10, int h = 10, float ppu = 100) {
    return Sprite::Create(Texture::FromBitmap(Bitmap(w, h, c)), ppu);
}

class WorldDrawingTest : public ::testing::Test {
  protected:
    Camera* MakeCamera(Color bg = Color::black()) {
        auto* go = NewObject("Main Camera");
        go->tag = "MainCamera";
        // Ten units back from the z = 0 plane where the sprites lie, which is why the tests pass
        // 10 as the depth to ScreenToWorldPoint.
        go->transform().SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = bg;
        return cam;
    }
    SpriteRenderer* MakeSprite(const char* name, Vec3 pos, Color c, float size = 1) {
        auto* go = NewObject(name);
        go->transform().SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        // The picture is 10 pixels wide, so 10 / size pixels per unit makes a square of size
        // units: for 0.5 that is 20 pixels per unit, and 10 / 20 = 0.5.
        sr->sprite = SolidSprite(c, 10, 10, 10.0f / size);
        return sr;
    }
    // Members are destroyed in reverse order, so the renderer goes before the engine. The raw
    // pointer r only borrows what owned holds.
    Engine eng;
    std::unique_ptr<Renderer> owned = Renderer::CreateHeadless(540, 960);
    Renderer* r = owned.get();
};

TEST_F(WorldDrawingTest, SpriteLandsOnItsWorldPositionInPortraitAndLandscape) {
    Camera* cam = MakeCamera();
    MakeSprite("Box", {1, 2, 0}, Color::red(), 0.5f);
    struct Case {
        float aspect;
        int w, h;
    };
    for (Case c : {Case{9.0f / 16, 540, 960}, Case{1.6f, 960, 600}}) {
        // The longer side of 960 is kept: 9:16 gives 540 x 960, while 1.6 gives 960 wide and 960 /
        // 1.6 = 600 high.
        r->SetSceneAspect(c.aspect);
        ASSERT_EQ(r->width(), c.w);
        ASSERT_EQ(r->height(), c.h);
        ASSERT_EQ(Screen::width(), c.w);
        r->Render();
        Bitmap shot = r->ReadScreen();
        const float ppu = c.h / 10.0f;  // orthographic size 5: 10 units high
        // A unit is 96 pixels in portrait, so the box centre is (270 + 96, 480 + 192) = (366,
        // 672); in landscape it is 60 pixels, giving (540, 420).
        const int cx = static_cast<int>(c.w / 2 + 1 * ppu),
                  cy = static_cast<int>(c.h / 2 + 2 * ppu);
        EXPECT_TRUE(Near(ScreenPixel(shot, cx, cy), Color::red())) << c.w;
        // Just outside the half-unit box on each side is background.
        const int half = static_cast<int>(0.25f * ppu);
        // The 2 extra pixels step clear of the edge: 24 + 2 from the centre in portrait, 15 + 2 in
        // landscape.
        EXPECT_TRUE(Near(ScreenPixel(shot, cx + half + 2, cy), Color::black())) << c.w;
        EXPECT_TRUE(Near(ScreenPixel(shot, cx, cy - half - 2), Color::black())) << c.w;
        Vec3 sp = cam->WorldToScreenPoint({1, 2, 0});
        EXPECT_NEAR(sp.x, c.w / 2 + ppu, 0.01f);
        EXPECT_NEAR(sp.y, c.h / 2 + 2 * ppu, 0.01f);
        Vec3 wp = cam->ScreenToWorldPoint({sp.x, sp.y, 10});
        EXPECT_NEAR(wp.x, 1, 1e-4f);
        EXPECT_NEAR(wp.y, 2, 1e-4f);
    }
    // Leaving a scene returns to the shape the renderer was made with.
    r->SceneUnloading();
    EXPECT_EQ(r->width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    r->SetSceneAspect(-1);  // refused
    EXPECT_EQ(r->width(), 540);
}

TEST_F(WorldDrawingTest, SortingLayerThenOrderThenCreation) {
    MakeCamera();
    SortingLayers::Set({"Background", "Default", "Foreground", "UI"});
    // All three sprites are 2 units wide at the same spot, so the centre pixel shows whichever was
    // drawn last.
    auto* top = MakeSprite("Top", {0, 0, 0}, Color::red(), 2);
    top->sortingLayerName = "Foreground";
    auto* mid = MakeSprite("Mid", {0, 0, 0}, Color::green(), 2);
    mid->sortingOrder = 5;
    auto* low = MakeSprite("Low", {0, 0, 0}, Color::blue(), 2);  // Default, order 0
    (void)low;
    r->Render();
    EXPECT_TRUE(Near(ScreenPixel(r->ReadScreen(), 270, 480), Color::red()));
    // Red drops to the lowest layer, and green then wins inside Default because its order 5 is
    // above blue's 0.
    top->sortingLayerName = "Background";
    r->Render();
    EXPECT_TRUE(Near(ScreenPixel(r->ReadScreen(), 270, 480), Color::green()));
    mid->sortingOrder = 0;  // same layer and order as Low: the later one wins
    r->Render();
    EXPECT_TRUE(Near(ScreenPixel(r->ReadScreen(), 270, 480), Color::blue()));
    // One sprite is hidden through its component and the other through its object; either way must
    // take it out of the drawing, which uncovers red.
    mid->SetEnabled(false);
    low->gameObject().SetActive(false);
    r->Render();
    EXPECT_TRUE(Near(ScreenPixel(r->ReadScreen(), 270, 480), Color::red()));
}

TEST_F(WorldDrawingTest, TintRotationFlipAndAlpha) {
    MakeCamera(Color::black());
    auto* s = MakeSprite("Box", {0, 0, 0}, Color::white(), 2);
    // A 2 x 1 unit sprite turned 90 degrees becomes 1 wide and 2 high.
    s->sprite = SolidSprite(Color::white(), 20, 10, 10);
    s->transform().SetEulerAngles({0, 0, 90});
    s->color = Color(1, 0, 0, 0.5f);
    r->Render();
    Bitmap shot = r->ReadScreen();
    // After the turn the sprite reaches 96 pixels up but only 48 sideways, so a step of 80 is
    // inside one way and outside the other. Red at alpha 0.5 over black gives 0.5, and the screen
    // itself stays opaque.
    EXPECT_TRUE(Near(ScreenPixel(shot, 270, 480 + 80), Color(0.5f, 0, 0, 1))) << "tall after turn";
    EXPECT_TRUE(Near(ScreenPixel(shot, 270 + 80, 480), Color::black())) << "narrow after turn";

    // Broken transforms draw nothing and break nothing.
    for (Vec3 bad : {Vec3{1e30f, 0, 0}, Vec3{std::nanf(""), 0, 0}, Vec3{0, 0, 0}}) {
        auto* b = MakeSprite("Bad", bad, Color::green(), 1);
        // NaN compares unequal to zero, so the NaN and the huge position keep scale 1; only the
        // sprite at the origin gets the zero scale.
        b->transform().SetLocalScale(bad == Vec3{} ? Vec3{0, 0, 0} : Vec3{1, 1, 1});
    }
    r->Render();
    EXPECT_TRUE(Near(ScreenPixel(r->ReadScreen(), 270, 480 + 80), Color(0.5f, 0, 0, 1)));
}

TEST_F(WorldDrawingTest, WorldTextAndLinesDrawInsideTheirArea) {
    MakeCamera(Color::black());
    auto* go = NewObject("Label");
    auto* tm = go->AddComponent<TextMesh>();
    tm->text = "SCORE 42";
    tm->fontSize = 10;
    tm->characterSize = 0.5f;  // half a unit high
    EXPECT_EQ(tm->DisplayedText(), "SCORE 42");
    auto* lines = NewObject("Grid")->AddComponent<LineBatch>();
    lines->color = Color::green();
    lines->width = 0.05f;
    lines->segments.push_back({{-2, -3, 0}, {2, -3, 0}});
    r->Render();
    Bitmap shot = r->ReadScreen();
    int lit = 0, outside = 0;
    for (int y = 380; y < 580; ++y)
        for (int x = 0; x < 540; ++x) {
            bool on = ScreenPixel(shot, x, y).r > 0.5f;
            // Half a unit is 48 pixels, so centred text stays within 30 rows of y = 480. The green
            // line has no red and lies below the scanned rows, so it cannot count as lit.
            bool inside = std::abs(x - 270) < 220 && std::abs(y - 480) < 30;
            lit += on && inside;
            outside += on && !inside;
        }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
    // The line lies 3 units, or 288 pixels, below the centre and is 0.05 * 96 = 4.8 pixels thick,
    // so 8 pixels higher is background again.
    EXPECT_TRUE(Near(ScreenPixel(shot, 270, 480 - 3 * 96), Color::green()));
    EXPECT_TRUE(Near(ScreenPixel(shot, 270, 480 - 3 * 96 + 8), Color::black()));
}

}  // namespace

// A headless screen is exactly the size it was made with for every scene that asks for no
// shape, whatever that size's aspect; a fixed shape keeps the longer side until the next load.
TEST(HeadlessScreenSize, ScenesFillTheScreenItWasMadeWith) {
    struct Case {
        int w, h;
        int landscapeW, landscapeH;  // after SetSceneAspect(1.6)
    };
    // The longer side stays and the other is divided by 1.6 and rounded: 2340 / 1.6 = 1462.5
    // becomes 1463, and 1921 / 1.6 = 1200.6 becomes 1201.
    const Case cases[] = {
        {1080, 2340, 2340, 1463}, {720, 1280, 1280, 800}, {1280, 720, 1280, 800},
        {1081, 1921, 1921, 1201}, {540, 960, 960, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Engine eng;
        Renderer* r = eng.AddSubsystem(Renderer::CreateHeadless(c.w, c.h));
        eng.RegisterScene("Portrait", [] {});
        eng.RegisterScene("Landscape", [] { Renderer::Current()->SetSceneAspect(1.6f); });
        // Portrait comes again after Landscape to prove that the fixed shape does not leak into
        // the next scene, which sets none.
        for (const char* scene : {"Portrait", "Landscape", "Portrait"}) {
            ASSERT_TRUE(eng.LoadScene(scene));
            eng.Tick(1.0 / 60);
            const bool landscape = std::string(scene) == "Landscape";
            EXPECT_EQ(Screen::width(), landscape ? c.landscapeW : c.w) << scene;
            EXPECT_EQ(Screen::height(), landscape ? c.landscapeH : c.h) << scene;
            EXPECT_EQ(r->ReadScreen().width, Screen::width());
        }
    }
}

// A frame whose drawing is the same as the shown one's keeps the picture; any change that
// shows (a move, a colour, new texture pixels, a new text, a line, the order, the background, a
// hidden object) is drawn the frame it happens, the same as a full redraw, and a small change
// repaints only around it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

// Red and yellow squares: filtering shows when it is drawn larger.
Bitmap Checker() {
    Bitmap b(8, 8, Color::red());
    for (int y = 0; y < 8; ++y)
        for (int x = (y & 1); x < 8; x += 2) b.At(x, y)[1] = 255;
    return b;
}

// A camera, two overlapping sprites, a text and a line on a 60 x 80 screen.
struct World {
    World() {
        auto* go = NewObject("Main Camera");
        go->transform().SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = 1;  // 40 pixels a unit on the 60 x 80 screen
        cam->backgroundColor = Color(0.1f, 0.2f, 0.3f);
        tex = Texture::FromBitmap(Checker());
        a = NewObject("A")->AddComponent<SpriteRenderer>();
        a->sprite = Sprite::Create(tex, 16);
        b = NewObject("B")->AddComponent<SpriteRenderer>();
        b->sprite = Sprite::Create(Texture::FromBitmap(Bitmap(8, 8, Color::blue())), 16);
        b->transform().SetPosition({0.2f, 0.2f, 0});
        text = NewObject("T")->AddComponent<TextMesh>();
        text->text = "7";
        text->transform().SetPosition({0, -0.6f, 0});
        line = NewObject("L")->AddComponent<LineRenderer>();
        line->SetPositions({{-0.6f, 0.7f, 0}, {0.6f, 0.7f, 0}});
    }
    // Marks the screen's top-left pixel, which only a redraw paints over.
    void Mark() {
        SDL_Surface* s = r->surface();
        const uint8_t m[4] = {1, 2, 3, 255};
        std::memcpy(s->pixels, m, 4);
    }
    bool Marked() {
        const uint8_t* p = static_cast<const uint8_t*>(r->surface()->pixels);
        return p[0] == 1 && p[1] == 2 && p[2] == 3;
    }

    Engine eng;
    std::unique_ptr<Renderer> r = Renderer::CreateHeadless(60, 80);
    Camera* cam = nullptr;
    std::shared_ptr<Texture> tex;
    SpriteRenderer* a = nullptr;
    SpriteRenderer* b = nullptr;
    TextMesh* text = nullptr;
    LineRenderer* line = nullptr;
};

TEST(KeptFramesTest, AnUnchangedFrameKeepsThePictureUntilInvalidated) {
    World w;
    auto& r = w.r;
    auto Mark = [&] { w.Mark(); };
    auto Marked = [&] { return w.Marked(); };
    auto& tex = w.tex;
    r->Render();
    const Bitmap first = r->ReadScreen();
    Mark();
    r->Render();
    EXPECT_TRUE(Marked()) << "an unchanged frame was drawn again";
    // Equal pixels set again change nothing that shows.
    tex->SetPixels(Checker());
    r->Render();
    EXPECT_TRUE(Marked());
    r->Invalidate();
    r->Render();
    EXPECT_FALSE(Marked());
    EXPECT_EQ(r->ReadScreen().rgba, first.rgba);
}

TEST(KeptFramesTest, EveryVisibleChangeIsDrawnTheFrameItHappens) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
    };
    const Case cases[] = {
        {"a sprite moves",
         [](World& t) {
             t.a->transform().SetPosition({0.1f, 0, 0});
         }},
        {"a sprite turns",
         [](World& t) {
             t.a->transform().SetEulerAngles({0, 0, 30});
         }},
        {"a tint changes", [](World& t) { t.a->color = Color(1, 1, 1, 0.5f); }},
        {"texture pixels change", [](World& t) { t.tex->SetPixels(Bitmap(8, 8, Color::green())); }},
        {"the filter changes", [](World& t) { t.tex->filter = Texture::Filter::Point; }},
        {"a sprite is hidden", [](World& t) { t.b->SetEnabled(false); }},
        {"the order changes", [](World& t) { t.a->sortingOrder = 3; }},
        {"a text changes", [](World& t) { t.text->text = "8"; }},
        {"a text colour changes", [](World& t) { t.text->color = Color::green(); }},
        {"a line moves",
         [](World& t) {
             t.line->SetPositions({{-0.6f, 0.5f, 0}, {0.6f, 0.7f, 0}});
         }},
        {"the background changes", [](World& t) { t.cam->backgroundColor = Color::white(); }},
        {"the camera moves",
         [](World& t) {
             t.cam->transform().SetPosition({0.05f, 0, -10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        auto& r = w.r;
        r->Render();
        const Bitmap before = r->ReadScreen();
        r->Render();
        c.change(w);
        r->Render();
        const Bitmap now = r->ReadScreen();
        EXPECT_NE(now.rgba, before.rgba) << "the change does not show";
        // What was redrawn (the changed area or all) equals a redraw from scratch.
        r->Invalidate();
        r->Render();
        EXPECT_EQ(r->ReadScreen().rgba, now.rgba);
    }
}

}  // namespace

// A small change repaints the area around it, not the rest of the screen.
TEST(KeptFramesTest, ASmallChangeRedrawsOnlyAroundIt) {
    World w;
    auto& r = w.r;
    w.line->SetEnabled(false);
    w.text->SetEnabled(false);
    r->Render();
    w.Mark();  // the top-left corner, far from the sprites in the middle
    w.b->transform().SetPosition({0.25f, 0.2f, 0});
    r->Render();
    EXPECT_TRUE(w.Marked());
    Bitmap now = r->ReadScreen();
    r->Invalidate();
    r->Render();
    EXPECT_FALSE(w.Marked());
    const Bitmap full = r->ReadScreen();
    std::memcpy(now.rgba.data(), full.rgba.data(), 4);  // all but the mark
    EXPECT_EQ(now.rgba, full.rgba);
}

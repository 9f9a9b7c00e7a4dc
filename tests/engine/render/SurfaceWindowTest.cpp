// A surface-windowed renderer (the browser build's) draws exactly what a headless one draws,
// and shows it in its window, letterboxed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"

namespace surface_window_test {
using namespace engine;

// A camera, a rotated striped sprite larger than its texture (filtered) and a text.
void BuildScene() {
    auto* go = NewObject("Main Camera");
    go->transform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 1;
    cam->backgroundColor = Color(0.1f, 0.2f, 0.3f);
    Bitmap stripes(8, 8, Color::red());
    for (int y = 0; y < 8; y += 2)
        for (int x = 0; x < 8; ++x) stripes.At(x, y)[2] = 255;
    auto* s = NewObject("S")->AddComponent<SpriteRenderer>();
    s->sprite = Sprite::Create(Texture::FromBitmap(stripes), 6);
    s->transform().SetEulerAngles({0, 0, 20});
    auto* t = NewObject("T")->AddComponent<TextMesh>();
    t->text = "Mugloo";
    t->transform().SetPosition({0, -0.7f, 0});
}

Bitmap DrawHeadless(int w, int h) {
    Engine eng;
    auto* r = eng.AddSubsystem(Renderer::CreateHeadless(w, h));
    BuildScene();
    eng.Tick(1.0 / 60);
    return r->ReadScreen();
}

// Runs on SDL's dummy video driver (set by ctest), which makes windows with a surface.
TEST(SurfaceWindowTest, DrawsAsHeadlessAndShowsItLetterboxed) {
    const Bitmap expected = DrawHeadless(100, 160);
    Engine eng;
    auto made = Renderer::CreateSurfaceWindowed("test", 100, 160);
    if (!made) GTEST_SKIP() << "no window available";
    Renderer* r = eng.AddSubsystem(std::move(made));
    ASSERT_NE(r->window(), nullptr);
    EXPECT_FALSE(r->headless());
    BuildScene();
    eng.Tick(1.0 / 60);
    EXPECT_EQ(Screen::width(), 100);
    EXPECT_EQ(Screen::height(), 160);
    const Bitmap drawn = r->ReadScreen();
    EXPECT_EQ(drawn.rgba, expected.rgba) << "the same pixels as a headless run";
    // The GIF capture reads the screen's pixels in place, as headless.
    EXPECT_NE(r->ScreenPixels().data, nullptr);

    // A wider window: the portrait screen sits in the middle, black bars beside it.
    SDL_SetWindowSize(r->window()->native(), 300, 160);
    r->WindowResized();
    r->SetSceneAspect(100.0f / 160.0f);
    EXPECT_EQ(Screen::width(), 100);
    EXPECT_EQ(r->window()->letterbox().x, 100);
    r->Invalidate();
    eng.Tick(1.0 / 60);
    SDL_Surface* shown = SDL_GetWindowSurface(r->window()->native());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 300);
    auto pixel = [&](int x, int y) {
        Uint32 v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(shown->pixels) + y * shown->pitch + x * 4, 4);
        Uint8 cr, cg, cb;
        SDL_GetRGB(v, shown->format, &cr, &cg, &cb);
        return std::array<int, 3>{cr, cg, cb};
    };
    EXPECT_EQ(pixel(10, 80), (std::array<int, 3>{0, 0, 0})) << "left bar";
    EXPECT_EQ(pixel(290, 80), (std::array<int, 3>{0, 0, 0})) << "right bar";
    const Bitmap now = r->ReadScreen();
    for (int y : {0, 40, 80, 159})
        for (int x : {0, 50, 99}) {
            const uint8_t* p = now.At(x, y);
            EXPECT_EQ(pixel(100 + x, y), (std::array<int, 3>{p[0], p[1], p[2]}))
                << "screen pixel " << x << "," << y << " shown in the window";
        }
}

}  // namespace surface_window_test

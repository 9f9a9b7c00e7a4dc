#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Runs on SDL's dummy video driver (set by ctest), which still makes windows.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        input = eng.AddSubsystem(std::make_unique<InputSystem>());
        auto r = Renderer::CreateWindowed("test", 400, 400);
        if (!r) GTEST_SKIP() << "no window available";
        renderer = eng.AddSubsystem(std::move(r));
        Application::ClearQuit();
    }
    void TearDown() override { Application::ClearQuit(); }
    SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        return e;
    }
    SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    Engine eng;
    InputSystem* input = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(WindowTest, GameScreenIsLetterboxedAndTheMouseMapsIntoIt) {
    Window* w = renderer->window();
    ASSERT_NE(w, nullptr);
    // Portrait 9:16 in a 400 x 400 window: 225 x 400, centred.
    Rect lb = w->letterbox();
    EXPECT_EQ(lb.width, 225);
    EXPECT_EQ(lb.height, 400);
    EXPECT_EQ(lb.x, 87);
    EXPECT_EQ(Screen::width(), 225);
    EXPECT_EQ(Screen::height(), 400);
    w->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 87 + 100, 50), *input);
    eng.Tick(1.0 / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 350) << "y from the bottom";
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    w->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 87 + 100, 50), *input);
    eng.Tick(1.0 / 60);

    // A landscape scene reshapes the game screen.
    renderer->SetSceneAspect(1.6f);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 250);
}

TEST_F(WindowTest, KeysTiltAndCloseQuits) {
    Window* w = renderer->window();
    w->HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT), *input);
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    w->HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT), *input);
    w->HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT), *input);
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, -1);
    w->HandleEvent(Key(SDL_KEYUP, SDLK_LEFT), *input);
    w->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE), *input);
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0);
    EXPECT_TRUE(Input::backKeyDown());

    EXPECT_FALSE(Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(w->PumpEvents(*input));
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(WindowTest, ScreenshotShowsTheGameScreen) {
    NewObject("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::red();
    eng.Tick(1.0 / 60);
    Bitmap shot = renderer->ReadScreen();
    ASSERT_EQ(shot.width, 225);
    ASSERT_EQ(shot.height, 400);
    EXPECT_EQ(shot.GetPixel(0, 0), Color::red());
    EXPECT_EQ(shot.GetPixel(224, 399), Color::red());
    std::string path = MUGLOO_BINARY_DIR;
    path += "/window_shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    auto back = Bitmap::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, shot.rgba);
    EXPECT_FALSE(renderer->SaveScreenshot("/proc/no/such/dir/shot.png"));
}

}  // namespace

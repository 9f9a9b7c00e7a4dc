/*
 * Feeds hand-built SDL events and window sizes to a windowed renderer and checks the input, the
 * screen size and the quit flag that follow. Input tests pass an event to the window, run one
 * engine tick, then read the result through the static Input calls. Window positions count y from
 * the top and include the letterbox bars; game positions count y from the bottom of the game
 * screen.
 */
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
        // Skipping here skips the test's body too, so the tests can rely on `renderer` being set;
        // TearDown still runs.
        if (!r) GTEST_SKIP() << "no window available";
        renderer = eng.AddSubsystem(std::move(r));
        // The quit flag is reached through static calls, not through the fixture's Engine, so it
        // is cleared here and in TearDown to keep one test's quit out of the next.
        Application::ClearQuit();
    }
    void TearDown() override { Application::ClearQuit(); }
    SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // An ordinary mouse: SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID
        // instead.
        e.button.which = 0;
        return e;
    }
    // Only the key symbol is filled in; the zeroed rest means no modifiers and no auto-repeat.
    SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    Engine eng;
    // Both pointers are borrowed: ownership went to the engine through AddSubsystem.
    InputSystem* input = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(WindowTest, GameScreenFillsTheWindowAndTheMouseMapsIntoIt) {
    Window* w = renderer->window();
    ASSERT_NE(w, nullptr);
    // A scene that asks for no shape fills the window, whatever the window's shape.
    Rect lb = w->letterbox();
    EXPECT_EQ(lb, (Rect{0, 0, 400, 400}));
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 400);
    w->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), *input);
    eng.Tick(1.0 / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100);
    // 400 - 50: the window's y is flipped against the screen's height.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 350) << "y from the bottom";
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Let go and tick, so that the next press starts a new touch.
    w->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 100, 50), *input);
    eng.Tick(1.0 / 60);

    // A fixed shape is letterboxed: the square window is not turned, 1.6 fits its width.
    renderer->SetSceneAspect(1.6f);
    // 400 / 1.6 = 250 rows, which leaves (400 - 250) / 2 = 75 for each bar.
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 250);
    EXPECT_EQ(w->letterbox().y, 75);
    // 50 rows below the top bar, so y from the bottom is 250 - 50 = 200.
    w->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 75 + 50), *input);
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 200);
    w->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 100, 75 + 50), *input);
    eng.Tick(1.0 / 60);
}

TEST_F(WindowTest, TheRightButtonIsMouseButtonOneNotATouch) {
    Window* w = renderer->window();
    ASSERT_NE(w, nullptr);
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 120, 100);
    down.button.button = SDL_BUTTON_RIGHT;
    w->HandleEvent(down, *input);
    eng.Tick(1.0 / 60);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 120);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 300) << "y from the bottom";
    // The copy keeps the right button and the position; only the type changes.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    w->HandleEvent(up, *input);
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

// A landscape scene turns a portrait window, as a phone turns; the next portrait scene turns
// it back, and a window the user resized keeps its size and is filled.
TEST_F(WindowTest, ALandscapeSceneTurnsThePortraitWindowAndThenItTurnsBack) {
    Window* w = renderer->window();
    SDL_SetWindowSize(w->native(), 360, 640);
    renderer->WindowResized();
    // This scene sets no shape, so it also shows that the 1.6 of the scene before it does not
    // carry over.
    eng.RegisterScene("Portrait", [] {});
    eng.RegisterScene("Landscape", [] { Renderer::Current()->SetSceneAspect(1.6f); });
    auto windowSize = [&] {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w->native(), &ww, &wh);
        return std::pair{ww, wh};
    };
    struct Step {
        const char* scene;
        std::pair<int, int> window;
        int screenW, screenH;
    };
    // The steps share one window, each starting from the shape the last one left, so their order
    // matters. Turned, 360 rows times 1.6 gives 576 columns, with 32 spare on either side.
    const Step steps[] = {
        {"Portrait", {360, 640}, 360, 640},
        {"Landscape", {640, 360}, 576, 360},  // 1.6 letterboxed in the turned window
        {"Landscape", {640, 360}, 576, 360},  // a second landscape scene stays turned
        {"Portrait", {360, 640}, 360, 640},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        ASSERT_TRUE(eng.LoadScene(s.scene));
        eng.Tick(1.0 / 60);
        EXPECT_EQ(windowSize(), s.window);
        EXPECT_EQ(Screen::width(), s.screenW);
        EXPECT_EQ(Screen::height(), s.screenH);
    }
    // The user makes the window tall and narrow: the portrait scene fills it.
    SDL_SetWindowSize(w->native(), 300, 700);
    // The portrait scene is still loaded, so no shape is asked for and the screen takes the
    // window's full size.
    renderer->WindowResized();
    eng.Tick(1.0 / 60);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 700);
}

TEST_F(WindowTest, KeysTiltAndCloseQuits) {
    Window* w = renderer->window();
    w->HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT), *input);
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    w->HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT), *input);
    // Right goes up and left goes down before a single tick, so the tilt swings straight from 1 to
    // -1.
    w->HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT), *input);
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, -1);
    w->HandleEvent(Key(SDL_KEYUP, SDLK_LEFT), *input);
    w->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE), *input);
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0);
    EXPECT_TRUE(Input::backKeyDown());

    // Escape counts as the back key and does not by itself ask to quit.
    EXPECT_FALSE(Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // PumpEvents reads SDL's own queue, so this event is pushed there instead of being handed to
    // HandleEvent.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(w->PumpEvents(*input));
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(WindowTest, ScreenshotShowsTheGameScreen) {
    NewObject("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::red();
    eng.Tick(1.0 / 60);
    Bitmap shot = renderer->ReadScreen();
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(shot.height, 400);
    // Opposite corners: with no shape asked for, the background reaches the whole window.
    EXPECT_EQ(shot.GetPixel(0, 0), Color::red());
    EXPECT_EQ(shot.GetPixel(399, 399), Color::red());
    std::string path = MUGLOO_BINARY_DIR;
    path += "/window_shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    auto back = Bitmap::Load(path);
    ASSERT_TRUE(back);
    // PNG is lossless, so the bytes must come back unchanged.
    EXPECT_EQ(back->rgba, shot.rgba);
    // No directory can be made under /proc, so the write fails and must be reported as false.
    EXPECT_FALSE(renderer->SaveScreenshot("/proc/no/such/dir/shot.png"));
}

}  // namespace

#pragma once
// The desktop window: resizable, the game screen filling it (letterboxed inside it when the
// scene fixed its shape, see Renderer::SetSceneAspect),
// F11 or Alt+Enter toggle full screen. PumpEvents feeds InputSystem: the mouse is pointer 0
// (window pixels mapped to game-screen pixels from the bottom left), touch fingers are
// pointers 1 and up, keys by KeyCode, the wheel scrolls, and the arrow keys (or the mouse
// position while Alt is held) tilt the accelerometer's x in [-1, 1].
#include <string>

#include "engine/Math.h"
#include "engine/Screen.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Bitmap;
class InputSystem;
class Renderer;

class Window {
  public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles all pending window events, feeding `input`. False once the window was asked to
    /// close (Application::Quit() has then been called).
    bool PumpEvents(InputSystem& input);
    /// Handles one event (for tests and other loops).
    void HandleEvent(const SDL_Event& e, InputSystem& input);
    void ToggleFullscreen();
    bool fullscreen() const { return m_fullscreen; }
    /// The picture the desktop shows for the window (title bar, task switcher). False for an
    /// empty bitmap or when the system refuses it.
    bool SetIcon(const Bitmap& icon);

    /// Size of the drawable area in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    /// Where the game screen sits in the window (drawable pixels from the top left).
    Rect letterbox() const;
    /// Window pixels (from the top left) to game-screen pixels (from the bottom left).
    Vec2 ToGameScreen(Vec2 windowPx) const;

    SDL_Window* native() const { return m_window; }

  private:
    friend class Renderer;
    Window(SDL_Window* w, Renderer& owner) : m_window(w), m_owner(owner) {}
    void UpdateTilt(InputSystem& input);

    SDL_Window* m_window;
    Renderer& m_owner;
    bool m_fullscreen = false;
    bool m_left = false, m_right = false, m_alt = false;
    float m_mouseTilt = 0;
    int m_touchIds[16] = {};
};

}  // namespace engine

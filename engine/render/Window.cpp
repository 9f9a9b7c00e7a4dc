/*
 * Turns SDL events into calls on InputSystem and on the owning renderer. PumpEvents drains the
 * queue through HandleEvent, which maps positions with ToGameScreen and keys with FromSdl. The
 * mapping goes from window units to drawable pixels, then into the letterbox, with y flipped to
 * run upwards. Arrow keys, Alt and the mouse share the tilt state that UpdateTilt turns into one
 * acceleration, and touch fingers hold slots from press to lift.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: SDLK_c becomes A + 2. Keys without a mapping give None, which HandleEvent drops.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // "+" without Shift on most layouts
        case SDLK_KP_PLUS:
            return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        default:
            return KeyCode::None;
    }
}
}  // namespace

Window::~Window() = default;

// Falls back to the window size when the renderer gives no width, and never returns less than 1,
// so callers can divide by it.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(m_window), &w, &h);
    if (w <= 0) SDL_GetWindowSize(m_window, &w, &h);
    return std::max(w, 1);
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(m_window), &w, &h);
    if (h <= 0) SDL_GetWindowSize(m_window, &w, &h);
    return std::max(h, 1);
}

// Fits the width first and falls back to the height when that is too tall. For a 1600 x 600
// drawable and aspect 4/3, h would be 1200, so h becomes 600, w 800 and x 400. Flooring keeps the
// screen on whole pixels.
Rect Window::letterbox() const {
    const float dw = static_cast<float>(drawableWidth()), dh = static_cast<float>(drawableHeight());
    if (m_owner.fillsScreen()) return {0, 0, dw, dh};
    const float aspect = m_owner.sceneAspect();
    float w = dw, h = dw / aspect;
    if (h > dh) {
        h = dh;
        w = dh * aspect;
    }
    w = std::max(1.0f, std::floor(w));
    h = std::max(1.0f, std::floor(h));
    return {std::floor((dw - w) / 2), std::floor((dh - h) / 2), w, h};
}

// In an 800 x 600 window with a 1600 x 1200 drawable and no bars, (100, 50) scales to (200, 100)
// and flips to (200, 1100). Points over the bars are not clamped, so they come out negative or
// beyond the game screen.
Vec2 Window::ToGameScreen(Vec2 windowPx) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    // Mouse events come in window units; the drawable may be larger on high-DPI screens.
    float sx = static_cast<float>(drawableWidth()) / std::max(ww, 1);
    float sy = static_cast<float>(drawableHeight()) / std::max(wh, 1);
    Rect lb = letterbox();
    float gx = windowPx.x * sx - lb.x;
    float gy = windowPx.y * sy - lb.y;
    return {gx, lb.height - gy};
}

void Window::ToggleFullscreen() {
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_owner.WindowResized();
}

bool Window::SetIcon(const Bitmap& icon) {
    // SDL will read height rows of width * 4 bytes, so the buffer must hold exactly that many.
    if (icon.empty() || icon.rgba.size() != static_cast<size_t>(icon.width) * icon.height * 4)
        return false;
    // SDL copies the pixels: the surface only borrows them for the call.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_SetWindowIcon(m_window, s);
    SDL_FreeSurface(s);
    return true;
}

// One arrow alone gives full tilt and wins over the mouse. Both arrows together cancel out, which
// leaves the mouse tilt if Alt is held and 0 otherwise.
void Window::UpdateTilt(InputSystem& input) {
    float x = 0;
    if (m_left != m_right)
        x = m_right ? 1.0f : -1.0f;
    else if (m_alt)
        x = m_mouseTilt;
    input.SetAcceleration({Mathf::Clamp(x, -1.0f, 1.0f), 0, -1});
}

void Window::HandleEvent(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The game screen's pixels are gone: the next frame draws them all.
            m_owner.Invalidate();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_owner.Invalidate();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m_owner.WindowResized();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; they are skipped here and
            // below so that a finger is not counted twice, as its own pointer and as pointer 0.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The left button acts as pointer 0, while right and middle are passed on as mouse
            // buttons 1 and 2.
            if (e.button.button == SDL_BUTTON_LEFT)
                input.PointerDown(0, ToGameScreen({float(e.button.x), float(e.button.y)}));
            else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE)
                input.MouseButtonDown(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2,
                                      ToGameScreen({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT)
                input.PointerUp(0, ToGameScreen({float(e.button.x), float(e.button.y)}));
            else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE)
                input.MouseButtonUp(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2,
                                    ToGameScreen({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = ToGameScreen({float(e.motion.x), float(e.motion.y)});
            // A move with the left button held is a drag of pointer 0; otherwise it is only
            // hovering.
            if (e.motion.state & SDL_BUTTON_LMASK)
                input.PointerMove(0, p);
            else
                input.MouseMoved(p);
            if (m_alt) {
                // Maps the game screen's width to -1..1, so a quarter of the way across gives
                // -0.5. Over the side bars it goes past that range, and UpdateTilt clamps it.
                m_mouseTilt = p.x / std::max(1, Screen::width()) * 2.0f - 1.0f;
                UpdateTilt(input);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            input.Scroll(e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers become pointers 1.. by slot; the id is remembered until the finger lifts.
            int slot = -1;
            // The 1 added keeps finger id 0 apart from 0, which marks a free slot in m_touchIds.
            const int fid = static_cast<int>(e.tfinger.fingerId) + 1;
            for (int i = 0; i < 16; ++i)
                if (m_touchIds[i] == fid) slot = i;
            // Only a press may claim a free slot. A finger that finds all 16 taken is ignored, and
            // so are its later moves and its lift, as no slot holds its id.
            if (slot < 0 && e.type == SDL_FINGERDOWN)
                for (int i = 0; i < 16 && slot < 0; ++i)
                    if (m_touchIds[i] == 0) slot = i;
            if (slot < 0) break;
            // SDL gives finger positions as 0..1 of the window, but ToGameScreen expects window
            // units: 0.5 in an 800 wide window becomes 400.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(m_window, &ww, &wh);
            Vec2 p = ToGameScreen({e.tfinger.x * ww, e.tfinger.y * wh});
            if (e.type == SDL_FINGERDOWN) {
                m_touchIds[slot] = fid;
                input.PointerDown(slot + 1, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.PointerMove(slot + 1, p);
            } else {
                m_touchIds[slot] = 0;
                input.PointerUp(slot + 1, p);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode k = e.key.keysym.sym;
            // The tilt keys are tracked here as held states and still go on to the input system
            // below as ordinary keys.
            if (k == SDLK_LEFT) m_left = down;
            if (k == SDLK_RIGHT) m_right = down;
            if (k == SDLK_LALT || k == SDLK_RALT) m_alt = down;
            if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_LALT || k == SDLK_RALT)
                UpdateTilt(input);
            // Repeats are left out, or holding F11 would keep flipping the mode. F11 itself still
            // reaches the input system.
            if (down && !e.key.repeat &&
                (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen();
                if (k == SDLK_RETURN) break;  // Alt+Enter is for the window only
            }
            KeyCode kc = FromSdl(k);
            // Auto-repeat is dropped, so holding a key sends a single KeyDown.
            if (kc == KeyCode::None || e.key.repeat) break;
            if (down)
                input.KeyDown(kc);
            else
                input.KeyUp(kc);
            break;
        }
        default:
            break;
    }
}

// The queue is emptied even after a quit event, so events behind it are still delivered. The
// result reads the application's quit flag, so a Quit() called elsewhere gives false too.
bool Window::PumpEvents(InputSystem& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, input);
    return !Application::quitRequested();
}

}  // namespace engine

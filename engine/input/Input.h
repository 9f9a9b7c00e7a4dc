#pragma once
// Player input: touches with phases (several at once), the mouse, keys, the "Horizontal" axis,
// the accelerometer and the back key. A backend (the desktop window, or the automation
// runner) feeds raw events into InputSystem between frames; at the start of each frame they
// become this frame's state. Positions are screen pixels from the bottom-left corner.
//
// Pointer 0 is the mouse: it is also touch 0, so games written for touch play with a mouse.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Subsystem.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels from the bottom left
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None, Escape, Return, Space, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F11,
    /// The plus key (main row "="/"+" or keypad +) and the minus key (main row or keypad).
    Plus, Minus,
    Count
};

/// "space", "escape", "left", "a", "1", "f11", "plus", "minus"... (case-insensitive); None if
/// unknown.
KeyCode KeyFromName(std::string_view name);

/// Collects events from a backend and turns them into per-frame state. Add one to the engine;
/// Input reads the current one.
class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;

    // Backend feed (between frames). Pointer ids are small integers; 0 is the mouse.
    void PointerDown(int id, Vec2 pixels);
    void PointerMove(int id, Vec2 pixels);
    void PointerUp(int id, Vec2 pixels);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    /// Mouse wheel steps (positive away from the user).
    void Scroll(float steps);
    /// Device tilt in g; x is left/right (-1..1).
    void SetAcceleration(Vec3 g);
    /// The mouse position without a button held (hover).
    void MouseMoved(Vec2 pixels);
    /// A secondary mouse button (1 right, 2 middle) went down or up at `pixels`. They are not
    /// touches; the primary button is pointer 0 (PointerDown/PointerUp).
    void MouseButtonDown(int button, Vec2 pixels);
    void MouseButtonUp(int button, Vec2 pixels);

    void FrameBegin() override;

    // State of this frame (what Input reports).
    const std::vector<Touch>& touches() const { return m_touches; }
    bool keyHeld(KeyCode k) const { return m_held[static_cast<int>(k)]; }
    bool keyDown(KeyCode k) const { return m_down[static_cast<int>(k)]; }
    bool keyUp(KeyCode k) const { return m_up[static_cast<int>(k)]; }
    bool mouseHeld() const { return m_mouseHeld; }
    bool mouseDown() const { return m_mouseDown; }
    bool mouseUp() const { return m_mouseUp; }
    /// Secondary button state (1 right, 2 middle); false for other numbers.
    bool buttonHeld(int button) const { return ValidButton(button) && m_btnHeld[button]; }
    bool buttonDown(int button) const { return ValidButton(button) && m_btnDown[button]; }
    bool buttonUp(int button) const { return ValidButton(button) && m_btnUp[button]; }
    Vec2 mousePosition() const { return m_mousePos; }
    float scrollDelta() const { return m_scrollThisFrame; }
    Vec3 acceleration() const { return m_accel; }

private:
    static constexpr int kButtons = 3;
    static bool ValidButton(int b) { return b >= 1 && b < kButtons; }
    enum class EvType { Down, Move, Up, KeyDown, KeyUp, ButtonDown, ButtonUp };
    struct Ev {
        EvType type;
        int id = 0;
        Vec2 pos;
        KeyCode key = KeyCode::None;
    };
    std::vector<Ev> m_queue;
    std::vector<Touch> m_touches;
    bool m_held[static_cast<int>(KeyCode::Count)] = {};
    bool m_down[static_cast<int>(KeyCode::Count)] = {};
    bool m_up[static_cast<int>(KeyCode::Count)] = {};
    bool m_mouseHeld = false, m_mouseDown = false, m_mouseUp = false;
    bool m_btnHeld[kButtons] = {}, m_btnDown[kButtons] = {}, m_btnUp[kButtons] = {};
    Vec2 m_mousePos;
    float m_scrollQueued = 0, m_scrollThisFrame = 0;
    Vec3 m_accel{0, 0, -1};
};

/// Input as game code reads it (from the current engine's InputSystem; all zero without one).
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// Button 0 is the left button (or touch 0), 1 the right button, 2 the middle one.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    static float mouseScrollDelta();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// "Horizontal": -1 (left arrow or A), 0 or 1 (right arrow or D). Other names give 0.
    static float GetAxisRaw(std::string_view axis);
    static float GetAxis(std::string_view axis) { return GetAxisRaw(axis); }
    /// Device tilt in g (x: left/right).
    static Vec3 acceleration();
    /// The phone's back key (Esc on the desktop) went down this frame.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
    static bool touchSupported() { return true; }
};

}  // namespace engine

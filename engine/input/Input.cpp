/*
 * Turns raw pointer, key, button and wheel input into per-frame state. Backend calls append to
 * m_queue; FrameBegin clears the previous frame's one-frame flags, applies the queue in order and
 * puts back what must wait for a later frame. Wheel steps are summed separately, while hover
 * position and acceleration take effect at once. The static Input calls read the InputSystem that
 * g_input points at and fall back to defaults when there is none. KeyFromName stands apart and
 * only maps text to key codes.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <string>



namespace engine {

KeyCode KeyFromName(std::string_view name) {
    std::string n(name);
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which a plain char can hold.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    // Letters and digits are computed, which relies on A to Z and Alpha0 to Alpha9 being
    // contiguous in KeyCode: "c" gives A + 2, which is C. Other single characters, such as "+",
    // fall through to the table.
    if (n.size() == 1) {
        if (n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
        if (n[0] >= '0' && n[0] <= '9')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    }
    static const std::pair<const char*, KeyCode> names[] = {
        {"escape", KeyCode::Escape}, {"esc", KeyCode::Escape}, {"back", KeyCode::Escape},
        {"return", KeyCode::Return}, {"enter", KeyCode::Return}, {"space", KeyCode::Space},
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
        {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
        {"up", KeyCode::UpArrow}, {"down", KeyCode::DownArrow},
        {"shift", KeyCode::LeftShift}, {"rshift", KeyCode::RightShift},
        {"ctrl", KeyCode::LeftControl}, {"rctrl", KeyCode::RightControl},
        {"alt", KeyCode::LeftAlt}, {"ralt", KeyCode::RightAlt}, {"f11", KeyCode::F11},
        {"plus", KeyCode::Plus}, {"+", KeyCode::Plus}, {"minus", KeyCode::Minus},
        {"-", KeyCode::Minus}};
    for (auto& [s, k] : names)
        if (n == s) return k;
    return KeyCode::None;
}

namespace {
// Not owned. The constructor and FrameBegin both set it, so the latest system to run either is the
// one Input reads.
InputSystem* g_input = nullptr;
}

InputSystem::InputSystem() { g_input = this; }
InputSystem::~InputSystem() {
    // An older system being destroyed must not detach a newer one that has taken over.
    if (g_input == this) g_input = nullptr;
}

void InputSystem::PointerDown(int id, Vec2 p) { m_queue.push_back({EvType::Down, id, p}); }
void InputSystem::PointerMove(int id, Vec2 p) { m_queue.push_back({EvType::Move, id, p}); }
void InputSystem::PointerUp(int id, Vec2 p) { m_queue.push_back({EvType::Up, id, p}); }
void InputSystem::KeyDown(KeyCode k) { m_queue.push_back({EvType::KeyDown, 0, {}, k}); }
void InputSystem::KeyUp(KeyCode k) { m_queue.push_back({EvType::KeyUp, 0, {}, k}); }
void InputSystem::Scroll(float steps) { m_scrollQueued += steps; }
void InputSystem::SetAcceleration(Vec3 g) { m_accel = g; }
void InputSystem::MouseButtonDown(int b, Vec2 p) {
    // Button 0 and numbers out of range are dropped here, so FrameBegin can index the button
    // arrays with e.id unchecked.
    if (ValidButton(b)) m_queue.push_back({EvType::ButtonDown, b, p});
}
void InputSystem::MouseButtonUp(int b, Vec2 p) {
    if (ValidButton(b)) m_queue.push_back({EvType::ButtonUp, b, p});
}
void InputSystem::MouseMoved(Vec2 p) {
    // While pointer 0 is down its own queued events set the position, so hover is ignored.
    if (!m_mouseHeld) m_mousePos = p;
}

void InputSystem::FrameBegin() {
    g_input = this;
    // Last frame's ended touches go; the rest are stationary until an event moves them.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::fill(std::begin(m_down), std::end(m_down), false);
    std::fill(std::begin(m_up), std::end(m_up), false);
    m_mouseDown = m_mouseUp = false;
    std::fill(std::begin(m_btnDown), std::end(m_btnDown), false);
    std::fill(std::begin(m_btnUp), std::end(m_btnUp), false);
    // Steps added between frames are summed and shown for one frame: 1 and 2 read as 3, then 0.
    m_scrollThisFrame = m_scrollQueued;
    m_scrollQueued = 0;

    // Apply events in order. A touch or key that already began or ended this frame keeps its
    // later events for the next frame, so a press and release between two frames is a tap
    // that every game sees (Began, then Ended), never lost.
    std::vector<int> touchedIds;
    std::vector<KeyCode> touchedKeys;
    bool touchedButtons[kButtons] = {};
    std::vector<Ev> later;
    // The returned pointer goes stale once m_touches grows, so the touch is looked up afresh for
    // each pointer event.
    auto find = [this](int id) -> Touch* {
        for (auto& t : m_touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    // Once set, every remaining event of whatever kind waits, which keeps their order relative to
    // the postponed press or release.
    bool deferAll = false;
    for (const Ev& e : m_queue) {
        if (deferAll) {
            later.push_back(e);
            continue;
        }
        if (e.type == EvType::KeyDown || e.type == EvType::KeyUp) {
            // A key that goes down and up between two frames shows down in this frame and up in
            // the next. Other keys carry on meanwhile.
            if (std::find(touchedKeys.begin(), touchedKeys.end(), e.key) != touchedKeys.end()) {
                later.push_back(e);
                continue;
            }
            const int k = static_cast<int>(e.key);
            // Repeated downs of a held key, and ups of a key that is not held, match neither
            // branch and are dropped.
            if (e.type == EvType::KeyDown && !m_held[k]) {
                m_held[k] = m_down[k] = true;
                touchedKeys.push_back(e.key);
            } else if (e.type == EvType::KeyUp && m_held[k]) {
                m_held[k] = false;
                m_up[k] = true;
                touchedKeys.push_back(e.key);
            }
            continue;
        }
        if (e.type == EvType::ButtonDown || e.type == EvType::ButtonUp) {
            // Like keys: one change of a button a frame, the rest on the next.
            if (touchedButtons[e.id]) {
                later.push_back(e);
                continue;
            }
            const bool down = e.type == EvType::ButtonDown;
            if (down != m_btnHeld[e.id]) {
                m_btnHeld[e.id] = down;
                (down ? m_btnDown : m_btnUp)[e.id] = true;
                touchedButtons[e.id] = true;
            }
            if (!m_mouseHeld) m_mousePos = e.pos;
            continue;
        }
        Touch* t = find(e.id);
        const bool phaseChanged = std::find(touchedIds.begin(), touchedIds.end(), e.id) != touchedIds.end();
        if (e.type == EvType::Down) {
            if (t || phaseChanged) {  // still down, or ended this frame: next frame
                // With Down, Up, Down between two frames, the touch is Began now and Ended next
                // frame, where the second Down waits once more until the ended touch is erased. A
                // Down for a touch that is still down is dropped.
                if (!t || t->phase == TouchPhase::Ended) { later.push_back(e); deferAll = true; }
                continue;
            }
            m_touches.push_back({e.id, e.pos, {}, TouchPhase::Began});
            touchedIds.push_back(e.id);
            if (e.id == 0) {
                m_mouseHeld = m_mouseDown = true;
                m_mousePos = e.pos;
            }
        } else if (e.type == EvType::Move) {
            if (!t) continue;
            if (t->phase == TouchPhase::Ended) { later.push_back(e); continue; }
            // Several moves in a frame add up: x going from 10 to 13 to 18 gives 3 + 5 = 8.
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            // A touch that began this frame stays Began even if it has moved, so its start is not
            // hidden.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.id == 0) m_mousePos = e.pos;
        } else if (e.type == EvType::Up) {
            if (!t) continue;
            if (t->phase == TouchPhase::Began) {  // began this frame: end it on the next
                later.push_back(e);
                deferAll = true;
                continue;
            }
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            t->phase = TouchPhase::Ended;
            touchedIds.push_back(e.id);
            if (e.id == 0) {
                m_mouseHeld = false;
                m_mouseUp = true;
                m_mousePos = e.pos;
            }
        }
    }
    // Postponed events end up ahead of whatever the backend adds before the next frame.
    m_queue = std::move(later);
}

// ------------------------------------------------------------------------------------ Input

namespace {
const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
}
}  // namespace

int Input::touchCount() { return g_input ? static_cast<int>(g_input->touches().size()) : 0; }
Touch Input::GetTouch(int i) {
    // A bad index gives a default Touch, whose phase is Began and whose id is 0.
    if (!g_input || i < 0 || i >= touchCount()) return {};
    return g_input->touches()[static_cast<size_t>(i)];
}
const std::vector<Touch>& Input::touches() { return g_input ? g_input->touches() : NoTouches(); }
bool Input::GetMouseButtonDown(int b) {
    // Button 0 reads pointer 0's state, since buttonDown() answers false for 0.
    return g_input && (b == 0 ? g_input->mouseDown() : g_input->buttonDown(b));
}
bool Input::GetMouseButton(int b) {
    return g_input && (b == 0 ? g_input->mouseHeld() : g_input->buttonHeld(b));
}
bool Input::GetMouseButtonUp(int b) {
    return g_input && (b == 0 ? g_input->mouseUp() : g_input->buttonUp(b));
}
Vec3 Input::mousePosition() { return g_input ? Vec3(g_input->mousePosition()) : Vec3{}; }
float Input::mouseScrollDelta() { return g_input ? g_input->scrollDelta() : 0.0f; }
bool Input::GetKeyDown(KeyCode k) { return g_input && g_input->keyDown(k); }
bool Input::GetKey(KeyCode k) { return g_input && g_input->keyHeld(k); }
bool Input::GetKeyUp(KeyCode k) { return g_input && g_input->keyUp(k); }
float Input::GetAxisRaw(std::string_view axis) {
    if (axis != "Horizontal" || !g_input) return 0.0f;
    const bool l = g_input->keyHeld(KeyCode::LeftArrow) || g_input->keyHeld(KeyCode::A);
    const bool r = g_input->keyHeld(KeyCode::RightArrow) || g_input->keyHeld(KeyCode::D);
    // Both directions held cancel out: 1 - 1 = 0.
    return (r ? 1.0f : 0.0f) - (l ? 1.0f : 0.0f);
}
// Without a system this matches m_accel's initial value rather than zero.
Vec3 Input::acceleration() { return g_input ? g_input->acceleration() : Vec3{0, 0, -1}; }

}  // namespace engine

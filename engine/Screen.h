#pragma once
// The screen as game code sees it: size in pixels, the safe area and the sleep timeout.
// The window or the headless surface sets the size; everything else reads it.
#include "engine/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

class Screen {
public:
    /// Size of the drawn game screen in pixels (the letterboxed area in a window).
    static int width();
    static int height();
    static void SetSize(int width, int height);
    /// The area free of notches and bars, in pixels from the bottom left: the whole screen here.
    static Rect safeArea() { return {0, 0, static_cast<float>(width()), static_cast<float>(height())}; }
    /// Sleep timeout in seconds; NeverSleep keeps the display awake.
    static constexpr int NeverSleep = -1;
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace engine

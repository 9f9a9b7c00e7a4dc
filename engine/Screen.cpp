/*
 * Holds the screen size and sleep timeout as process-wide values.
 */
#include "engine/Screen.h"

namespace engine {
namespace {
int g_width = 540, g_height = 960, g_sleep = -2;
}
int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int w, int h) {
    // Sizes stay at least 1, so dividing by them cannot hit zero.
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}
int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetSleepTimeout(int seconds) { g_sleep = seconds; }
}  // namespace engine

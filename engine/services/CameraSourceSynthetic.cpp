/*
 * Simulates a camera by drawing each picture from a frame number. Start opens a warm-up during
 * which Poll gives nothing; after that each Poll draws the next Pattern until Stop.
 */
#include "engine/services/CameraSourceSynthetic.h"

#include <algorithm>
#include <cmath>

namespace engine {

CameraSourceSynthetic::CameraSourceSynthetic(SyntheticCameraSpec spec)
    : m_spec(std::move(spec)), m_info{m_spec.name, m_spec.isFrontFacing} {
    // Pattern divides by the width and takes a remainder by the height, so neither may be zero.
    m_spec.width = std::max(1, m_spec.width);
    m_spec.height = std::max(1, m_spec.height);
}

bool CameraSourceSynthetic::Start() {
    m_running = true;
    // Only the warm-up starts over; m_frame keeps counting, so the pattern goes on after a
    // restart.
    m_polls = 0;
    return true;
}

bool CameraSourceSynthetic::Poll(Bitmap& out) {
    if (!m_running) return false;
    // With warmupPolls at 2, the first two polls fail and the third delivers frame 0.
    if (m_polls++ < m_spec.warmupPolls) return false;
    out = Pattern(m_spec.width, m_spec.height, m_frame++);
    return true;
}

Bitmap CameraSourceSynthetic::Pattern(int w, int h, int frame) {
    Bitmap b(w, h, Color::black());
    // Eight vertical colour bands, a bar sweeping down and a disc bouncing left to right.
    static const uint8_t bands[8][3] = {{235, 235, 235}, {235, 220, 40}, {40, 210, 220},
                                        {40, 200, 60},   {220, 40, 200}, {220, 50, 40},
                                        {40, 60, 220},   {30, 30, 30}};
    const int barY = (frame * 7) % h;
    const int barH = std::max(2, h / 20);
    const int period = std::max(1, 2 * (w - 1));
    // The centre runs right, then back. At w = 640 the period is 1278, so phase 700 folds to x =
    // 578.
    const int phase = (frame * 11) % period;
    const float cx = static_cast<float>(phase < w ? phase : period - phase);
    const float cy = h * 0.5f;
    const float r = std::max(2.0f, h * 0.15f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.At(x, y);
            const uint8_t* c = bands[std::min(7, x * 8 / w)];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
            if (y >= barY && y < barY + barH) p[0] = p[1] = p[2] = 255;
            float dx = x - cx, dy = y - cy;
            // Tested after the bar, so the disc covers it where they overlap.
            if (dx * dx + dy * dy <= r * r) {
                p[0] = 255;
                p[1] = 140;
                p[2] = 0;
            }
        }
    }
    return b;
}

}  // namespace engine

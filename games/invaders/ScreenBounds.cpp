/*
 * Fixes the limits once in Awake, so later changes to lowerVerticalBounds or to the camera do not
 * reach them.
 */
#include "games/invaders/ScreenBounds.h"

#include "engine/render/Camera.h"

namespace Invaders {

void ScreenBounds::Awake() {
    m_HorizontalViewportBounds = {SCREEN_OFFSET, 1 - SCREEN_OFFSET};
    m_VerticalViewportBounds = {lowerVerticalBounds, 1};
    // Without a main camera the world limits keep their defaults, -2.5 and 2.5.
    if (engine::Camera* cam = engine::Camera::main()) {
        const float l = cam->ViewportToWorldPoint({SCREEN_OFFSET, 0, 0}).x;
        const float r = cam->ViewportToWorldPoint({1 - SCREEN_OFFSET, 0, 0}).x;
        m_HorizontalBounds = {l, r};
    }
}

bool ScreenBounds::IsWithinBounds(engine::Vec2 p) const {
    // Both axes are in viewport units; a world position must be converted first.
    return p.x >= m_HorizontalViewportBounds.x && p.x <= m_HorizontalViewportBounds.y &&
           p.y >= m_VerticalViewportBounds.x && p.y <= m_VerticalViewportBounds.y;
}

}  // namespace Invaders

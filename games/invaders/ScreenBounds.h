#pragma once
// The play area's limits, in viewport and world units, taken from the main camera once.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Invaders {

class ScreenBounds : public engine::Component {
  public:
    /// Lowest viewport y that counts as inside.
    float lowerVerticalBounds = 0.2f;
    static constexpr float SCREEN_OFFSET = 0.1f;

    /// World x of the left and right limits.
    engine::Vec2 GetHorizontalBounds() const { return m_HorizontalBounds; }
    /// (0.1, 0.9).
    engine::Vec2 GetHorizontalViewportBounds() const { return m_HorizontalViewportBounds; }
    /// (lowerVerticalBounds, 1).
    engine::Vec2 GetVerticalViewportBounds() const { return m_VerticalViewportBounds; }
    /// Whether a viewport point lies inside the limits (inclusive).
    bool IsWithinBounds(engine::Vec2 viewport) const;

    void Awake() override;

  private:
    engine::Vec2 m_HorizontalViewportBounds{SCREEN_OFFSET, 1 - SCREEN_OFFSET};
    engine::Vec2 m_VerticalViewportBounds{0.2f, 1};
    engine::Vec2 m_HorizontalBounds{-2.5f, 2.5f};
};

}  // namespace Invaders

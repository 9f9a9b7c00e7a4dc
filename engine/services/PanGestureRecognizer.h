#pragma once
// Pan: one touch (by default) dragged across the screen. Per update, the movement of the
// touches' centre in screen pixels since the previous update. Recognised once the centre has
// moved `threshold` pixels. While a Control key is held the mouse scales and turns instead
// (see ScaleGestureRecognizer and RotateGestureRecognizer), so the pan ignores it.
#include <vector>

#include "engine/services/GestureRecognizer.h"

namespace engine {

class PanGestureRecognizer : public GestureRecognizer {
  public:
    PanGestureRecognizer();

    /// Movement before the pan is recognised, in pixels.
    float threshold = 2.0f;

    /// Movement since the previous update in pixels (x right, y up); zero unless Executing.
    float deltaX() const { return m_delta.x; }
    float deltaY() const { return m_delta.y; }
    /// Centre of the touches, in pixels from the bottom left.
    Vec2 focus() const { return m_current; }

  protected:
    Reading Measure(const GestureInput& input, bool tracking) override;
    bool HasChange() const override { return m_current != m_last; }
    void Publish(bool report) override;

  private:
    std::vector<int> m_ids;
    Vec2 m_start, m_last, m_current, m_delta;
};

}  // namespace engine

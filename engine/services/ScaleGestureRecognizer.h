#pragma once
// Scale: a pinch of two touches. Per update, the factor by which the distance between the
// touches changed since the previous update (1.1 = ten per cent apart more). Recognised once
// the distance has changed by `threshold` pixels.
//
// On the desktop: each mouse wheel step away from the user is a factor of 1.1 (towards: 1/1.1),
// unless Shift is held (then the wheel turns); and a Ctrl-drag scales by 1.005 per pixel
// dragged up (down shrinks).
#include <vector>

#include "engine/services/GestureRecognizer.h"

namespace engine {

class ScaleGestureRecognizer : public GestureRecognizer {
  public:
    ScaleGestureRecognizer();

    /// Change of the distance between the touches before the pinch is recognised, in pixels.
    float threshold = 4.0f;
    /// Factor per wheel step, and per pixel of vertical Ctrl-drag.
    static constexpr float kWheelStep = 1.1f;
    static constexpr float kDragPerPixel = 1.005f;

    /// Scale factor since the previous update; 1 unless Executing.
    float scaleMultiplier() const { return m_multiplier; }

  protected:
    Reading Measure(const GestureInput& input, bool tracking) override;
    bool HasChange() const override;
    void Publish(bool report) override;

  private:
    Source m_source = Source::None;
    std::vector<int> m_ids;
    float m_startDistance = 0, m_lastDistance = 0, m_currentDistance = 0;
    double m_pending = 1;  // factor measured since the last report
    float m_multiplier = 1;
};

}  // namespace engine

#pragma once
// Rotate: two touches turning about each other. Per update, the change of the angle of the
// line between them since the previous update, in radians (counter-clockwise positive, as on
// the screen with y up). Recognised once the angle has changed by `threshold` radians.
//
// On the desktop: Shift + mouse wheel turns by pi/12 (15 degrees) per step, counter-clockwise
// away from the user; a Ctrl-drag turns by half a degree per pixel, clockwise to the right.
#include <vector>

#include "engine/services/GestureRecognizer.h"

namespace engine {

class RotateGestureRecognizer : public GestureRecognizer {
  public:
    RotateGestureRecognizer();

    /// Turn before the gesture is recognised, in radians.
    float threshold = 0.05f;
    /// Radians per Shift-wheel step, and per pixel of horizontal Ctrl-drag (to the left).
    static constexpr float kWheelStep = Mathf::PI / 12.0f;
    static constexpr float kDragPerPixel = Mathf::PI / 360.0f;

    /// Angle change since the previous update in radians; zero unless Executing.
    float rotationRadians() const { return m_rotation; }
    /// The same in degrees.
    float rotationDegrees() const { return m_rotation * Mathf::Rad2Deg; }

  protected:
    Reading Measure(const GestureInput& input, bool tracking) override;
    bool HasChange() const override { return m_pending != 0; }
    void Publish(bool report) override;

  private:
    Source m_source = Source::None;
    std::vector<int> m_ids;
    float m_startAngle = 0, m_lastAngle = 0, m_currentAngle = 0;
    float m_pending = 0;  // radians measured since the last report
    float m_rotation = 0;
};

}  // namespace engine

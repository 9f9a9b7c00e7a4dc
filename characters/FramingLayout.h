#pragma once
// Keeps the framing screen's controls off the face frame whatever the screen's shape. The
// frame is the square of the canvas's shorter side; the controls go in the room left around
// it: above and below on a tall screen (the title, the hint and the way back at the top, the
// button at the bottom), beside it on a wide one (the words and the way back on the left, the
// button on the right), and pressed into thin bands above and below on a screen nearly as
// wide as it is tall. Laid out again whenever the canvas changes size.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace characters {

class FramingLayout : public engine::Component {
  public:
    /// The controls' canvas root and the pieces placed (set by the scene).
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> title;
    engine::Ref<engine::RectTransform> hint;
    engine::Ref<engine::RectTransform> back;
    engine::Ref<engine::RectTransform> confirm;
    /// The frame's side in canvas units.
    float frame = 1080;

    enum class Shape { Tall, Wide, Squat };
    /// The layout for a canvas of w x h units.
    Shape ShapeFor(float w, float h) const;
    /// Places the controls for a canvas of w x h units.
    void Arrange(float w, float h);

    void LateUpdate() override;

  private:
    float m_w = -1, m_h = -1;
};

}  // namespace characters

#pragma once
// Keeps a face screen's controls off its frame whatever the screen's shape. The frame is the
// square of the canvas's shorter side; the controls go in the room left around it. The scene
// places them for a tall screen (above and below the frame, as on a phone); on a wide one the
// words and the way back go to the left of the frame and the buttons, one under another, to
// its right; on a screen nearly as wide as it is tall, with `squeeze`, the title, hint and way
// back are pressed into the thin band above the frame and the first button into the one
// below it. Laid out again whenever the canvas changes size.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace characters {

class FramingLayout : public engine::Component {
  public:
    /// The controls' canvas root and the pieces placed, all children of it (set by the scene).
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> title;
    engine::Ref<engine::RectTransform> hint;
    engine::Ref<engine::RectTransform> back;
    std::vector<engine::Ref<engine::RectTransform>> buttons;
    /// The frame's side in canvas units.
    float frame = 1080;
    /// Whether a squat screen presses the controls into the bands above and below the frame
    /// (else they stay as placed).
    bool squeeze = false;

    enum class Shape { Tall, Wide, Squat };
    /// The layout for a canvas of w x h units.
    Shape ShapeFor(float w, float h) const;

    void LateUpdate() override;

  private:
    struct Placement {
        engine::Ref<engine::RectTransform> rt;
        engine::Vec2 anchor, pos, size;
        float scale = 1;
    };
    void Arrange(float w, float h);
    std::vector<Placement> m_built;  // as the scene placed them
    float m_w = -1, m_h = -1;
};

}  // namespace characters

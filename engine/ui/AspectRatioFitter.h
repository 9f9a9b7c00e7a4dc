#pragma once
// Keeps a UI element at an aspect ratio (width / height) by resizing its RectTransform during
// layout. Public fields.
#include "engine/Component.h"
#include "engine/Screen.h"

namespace engine {

class RectTransform;

class AspectRatioFitter : public Component {
  public:
    enum class AspectMode {
        None,
        WidthControlsHeight,
        HeightControlsWidth,
        FitInParent,
        EnvelopeParent
    };
    AspectMode aspectMode = AspectMode::None;
    /// Width / height.
    float aspectRatio = 1;

    /// Adjusts `rt` (anchors, size) inside the parent rect `parent`. Called by the layout.
    void Fit(RectTransform& rt, Rect parent) const;
};

}  // namespace engine

#pragma once
// Framing gestures on the creation screen: a one-touch drag moves the photo, a pinch scales
// it and a two-touch turn rotates it, straight from the recognisers' per-update values.
// 100 screen pixels of drag move the photo one world unit of the main camera.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/services/PanGestureRecognizer.h"
#include "engine/services/RotateGestureRecognizer.h"
#include "engine/services/ScaleGestureRecognizer.h"

namespace engine {
class RawImage;
class RectTransform;
}  // namespace engine

namespace characters {

class PanZoom : public engine::Component {
  public:
    /// The photo's display (set by the scene).
    engine::Ref<engine::RawImage> rawImageDisplay;
    /// The display's rectangle (taken at start); every gesture acts on it.
    engine::Ref<engine::RectTransform> rectTransform;

    std::shared_ptr<engine::PanGestureRecognizer> panGesture;
    std::shared_ptr<engine::ScaleGestureRecognizer> scaleGesture;
    std::shared_ptr<engine::RotateGestureRecognizer> rotateGesture;

    PanZoom() = default;
    PanZoom(const PanZoom& o);

    void Start() override;
    void OnDestroy() override;

    /// Each makes its recogniser, attaches its callback and registers it.
    void CreatePanGesture();
    void CreateScaleGesture();
    void CreateRotateGesture();

    /// While the pan executes: moves the display by (dx, dy) / 100 world units.
    void PanGestureCallback(engine::GestureRecognizer& gesture);
    /// While the pinch executes: multiplies the display's scale by the multiplier.
    void ScaleGestureCallback(engine::GestureRecognizer& gesture);
    /// While the turn executes: rotates the display about z by the change (radians -> degrees).
    void RotateGestureCallback(engine::GestureRecognizer& gesture);

    /// Target pixels per world unit of the main camera (100 without one).
    static float PixelsPerWorldUnit();
};

}  // namespace characters

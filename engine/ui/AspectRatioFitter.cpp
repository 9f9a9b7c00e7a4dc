/*
 * Computes one or both sides of a rect from the ratio and stores them as sizeDelta, the size
 * relative to the span of the anchors.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::Fit(RectTransform& rt, Rect parent) const {
    // A zero, negative or NaN ratio becomes 0.0001, so the divisions below stay defined.
    const float ratio = aspectRatio > 1e-4f ? aspectRatio : 1e-4f;
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight: {
            float w = rt.rect().width;
            // The anchor span is subtracted because it is added back in layout. Width 200 at ratio
            // 2 needs height 100; with anchors 0 to 1 in a parent 300 high, sizeDelta.y is -200.
            rt.sizeDelta.y = w / ratio - parent.height * (rt.anchorMax.y - rt.anchorMin.y);
            return;
        }
        case AspectMode::HeightControlsWidth: {
            float h = rt.rect().height;
            rt.sizeDelta.x = h * ratio - parent.width * (rt.anchorMax.x - rt.anchorMin.x);
            return;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Fill (or cover) the parent at the ratio, centred on the parent.
            float w = parent.width, h = parent.width / ratio;
            bool tooTall = h > parent.height;
            // Switches from matching the width to matching the height. In a 400 x 300 parent at
            // ratio 2 the first try is 400 x 200, not too tall: FitInParent keeps it, and
            // EnvelopeParent takes 600 x 300.
            if ((aspectMode == AspectMode::FitInParent) == tooTall) {
                h = parent.height;
                w = parent.height * ratio;
            }
            rt.anchorMin = {0, 0};
            rt.anchorMax = {1, 1};
            rt.anchoredPosition = {};
            rt.sizeDelta = {w - parent.width, h - parent.height};
            return;
        }
    }
}

}  // namespace engine

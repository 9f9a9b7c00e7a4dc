/*
 * Turns drag, pinch and turn gestures into moves, scales and rotations of the photo's rectangle.
 * Start takes the rectangle from the display, makes the three recognisers and registers them with
 * the gesture system, which then drives the callbacks. Each callback applies the change since the
 * last update to the transform as it stands, so the transform itself holds the accumulated
 * framing. OnDestroy detaches and releases the recognisers.
 */
#include "characters/PanZoom.h"

#include <sstream>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/services/GestureSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace characters {

// A copy gets recognisers of its own at its start, never the original's.
PanZoom::PanZoom(const PanZoom& o)
    : engine::Component(o), rawImageDisplay(o.rawImageDisplay), rectTransform(o.rectTransform) {}

float PanZoom::PixelsPerWorldUnit() {
    engine::Camera* cam = engine::Camera::main();
    // Also guards the division below against a zero size.
    if (!cam || cam->orthographicSize <= 0) return 100;
    // The orthographic size is half the visible height, hence the 2: 1920 pixels at size 5 give
    // 192 pixels per unit.
    return cam->pixelHeight() / (2 * cam->orthographicSize);
}

void PanZoom::Start() {
    if (rawImageDisplay) rectTransform = &rawImageDisplay->rectTransform();
    CreatePanGesture();
    CreateScaleGesture();
    CreateRotateGesture();
    // Dereferences the recognisers, so the three Create calls must come first.
    panGesture->AllowSimultaneousExecution(*scaleGesture);
    scaleGesture->AllowSimultaneousExecution(*rotateGesture);
}

void PanZoom::CreatePanGesture() {
    panGesture = std::make_shared<engine::PanGestureRecognizer>();
    panGesture->minimumNumberOfTouches = 1;
    // The callback holds a Ref and tests it on each call, so an update arriving after this
    // component is gone does nothing.
    engine::Ref<PanZoom> self(this);
    panGesture->StateUpdated = [self](engine::GestureRecognizer& g) {
        if (self) self->PanGestureCallback(g);
    };
    engine::GestureSystem::Get().AddGesture(panGesture);
}

void PanZoom::CreateScaleGesture() {
    scaleGesture = std::make_shared<engine::ScaleGestureRecognizer>();
    engine::Ref<PanZoom> self(this);
    scaleGesture->StateUpdated = [self](engine::GestureRecognizer& g) {
        if (self) self->ScaleGestureCallback(g);
    };
    engine::GestureSystem::Get().AddGesture(scaleGesture);
}

void PanZoom::CreateRotateGesture() {
    rotateGesture = std::make_shared<engine::RotateGestureRecognizer>();
    engine::Ref<PanZoom> self(this);
    rotateGesture->StateUpdated = [self](engine::GestureRecognizer& g) {
        if (self) self->RotateGestureCallback(g);
    };
    engine::GestureSystem::Get().AddGesture(rotateGesture);
}

void PanZoom::PanGestureCallback(engine::GestureRecognizer& gesture) {
    if (!rectTransform) return;
    engine::Transform& t = rectTransform->transform();
    auto* pan = dynamic_cast<engine::PanGestureRecognizer*>(&gesture);
    // Only an executing pan moves the photo; its other state changes just reach the log line
    // below.
    if (pan && gesture.state() == engine::GestureState::Executing) {
        // The display lives in canvas space (target pixels): a world unit is that many of them.
        const float ppu = PixelsPerWorldUnit();
        engine::Vec3 p = t.position();
        // With 192 pixels per unit, a 50 pixel drag moves the photo 50 / 100 * 192 = 96 canvas
        // units; z is kept.
        t.SetPosition(
            {p.x + pan->deltaX() / 100.0f * ppu, p.y + pan->deltaY() / 100.0f * ppu, p.z});
    }
    std::ostringstream s;
    s << "anchored x " << rectTransform->anchoredPosition.x << " scale " << t.localScale().x;
    engine::Debug::Log(s.str());
}

void PanZoom::ScaleGestureCallback(engine::GestureRecognizer& gesture) {
    auto* scale = dynamic_cast<engine::ScaleGestureRecognizer*>(&gesture);
    if (!rectTransform || !scale || gesture.state() != engine::GestureState::Executing) return;
    engine::Transform& t = rectTransform->transform();
    // Multiplies the current scale, so updates compound: two of 1.1 give 1.21. No limit is applied
    // here.
    t.SetLocalScale(t.localScale() * scale->scaleMultiplier());
    std::ostringstream s;
    s << "Scaled: " << scale->scaleMultiplier();
    engine::Debug::Log(s.str());
}

void PanZoom::RotateGestureCallback(engine::GestureRecognizer& gesture) {
    auto* rotate = dynamic_cast<engine::RotateGestureRecognizer*>(&gesture);
    if (!rectTransform || !rotate || gesture.state() != engine::GestureState::Executing) return;
    // 57.29578 is 180 / pi: a change of 0.1 radians turns the photo by about 5.73 degrees.
    rectTransform->transform().Rotate({0, 0, rotate->rotationRadians() * 57.29578f});
}

// Callbacks are cleared before the pointers are dropped, so a recogniser still held elsewhere can
// no longer call in. Recognisers that were never made, as when Start has not run, are skipped.
void PanZoom::OnDestroy() {
    // The gesture system only watches the recognisers: dropping them disposes of them.
    for (auto* g : {static_cast<engine::GestureRecognizer*>(panGesture.get()),
                    static_cast<engine::GestureRecognizer*>(scaleGesture.get()),
                    static_cast<engine::GestureRecognizer*>(rotateGesture.get())})
        if (g) g->StateUpdated = nullptr;
    panGesture.reset();
    scaleGesture.reset();
    rotateGesture.reset();
}

}  // namespace characters

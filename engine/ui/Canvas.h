#pragma once
// The root of a UI tree, drawn after the world. A screen overlay canvas covers the screen;
// a canvas with a world camera draws in that camera's pass (into its target, if it has one).
// The canvas is laid out in reference pixels: scaled so that referenceResolution fits the
// screen, matching width (0) or height (1) or between. Public fields.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Graphic;

class Canvas : public Component, public OverlayDrawer {
  public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera for ScreenSpaceCamera (drawn as an overlay without one).
    Ref<Camera> worldCamera;
    /// Canvases with a higher order draw later and take presses first.
    int sortingOrder = 0;
    /// Scale with the screen size (false: one canvas unit per pixel).
    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{1080, 1920};
    /// 0 matches width, 1 matches height (log-interpolated between).
    float matchWidthOrHeight = 0;
    /// Instead of matching: the scale that fits the whole referenceResolution inside the
    /// screen (the smaller of the width and height ratios), so a layout made for the
    /// reference stays whole on a taller or wider screen, which just shows more room.
    bool fitReferenceInside = false;

    /// Target pixels per canvas unit from the last layout.
    float scaleFactor() const { return m_scale; }
    /// Sizes the root to a target of w x h pixels and lays out every element below.
    void Layout(int w, int h);
    /// The active root canvases of the current engine, by sorting order (lowest first).
    static std::vector<Canvas*> all();
    /// Whether this canvas draws on the screen (not into a render texture).
    bool onScreen() const;
    /// Graphics with raycastTarget under the screen point, topmost first (masks respected).
    std::vector<Graphic*> Raycast(Vec2 screenPx);

    Camera* overlayCamera() const override;
    int overlayOrder() const override { return sortingOrder; }
    bool overlayActive() const override;
    void DrawOverlay(RenderContext& ctx) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

  private:
    float m_scale = 1;
    bool m_registered = false;
};

}  // namespace engine

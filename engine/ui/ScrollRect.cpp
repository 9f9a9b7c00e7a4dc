#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool ScrollRect::Edges(float& l, float& r, float& b, float& t) const {
    auto* view = GetComponent<RectTransform>();
    if (!content || !view) return false;
    Vec3 c[4];
    content->GetWorldCorners(c);
    Rect vr = view->rect();
    Vec3 lo = transform().InverseTransformPoint(c[0]);
    Vec3 hi = transform().InverseTransformPoint(c[2]);
    l = lo.x - vr.x;
    b = lo.y - vr.y;
    r = hi.x - (vr.x + vr.width);
    t = hi.y - (vr.y + vr.height);
    return true;
}

void ScrollRect::ScrollBy(Vec2 d) {
    if (!content) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    float l, r, b, t;
    if (!Edges(l, r, b, t)) return;
    // Allowed moves: the left edge stays at or left of the view's, the right at or right of
    // it. Content smaller than the view stays at the left, and at the top: where a list reads
    // from (a top-anchored list would otherwise jump down on the first drag).
    float minX = -r, maxX = -l;
    if (minX > maxX) minX = maxX = -l;
    float minY = -t, maxY = -b;
    if (minY > maxY) minY = maxY = -t;
    d.x = std::clamp(d.x, minX, maxX);
    d.y = std::clamp(d.y, minY, maxY);
    content->anchoredPosition = content->anchoredPosition + d;
    content->ApplyLayout();
}

float ScrollRect::horizontalNormalizedPosition() const {
    float l, r, b, t;
    if (!Edges(l, r, b, t)) return 0;
    // l <= 0 and r >= 0 while content overhangs the view; r - l is how far it can move.
    float total = r - l;
    if (total <= 1e-3f) return 0;
    return Mathf::Clamp01(-l / total);
}

void ScrollRect::SetHorizontalNormalizedPosition(float tpos) {
    float l, r, b, t;
    if (!Edges(l, r, b, t)) return;
    float total = r - l;
    if (total <= 1e-3f) return;
    float want = -Mathf::Clamp01(tpos) * total;  // desired left edge
    bool h = horizontal;
    horizontal = true;
    ScrollBy({want - l, 0});
    horizontal = h;
}

float ScrollRect::verticalNormalizedPosition() const {
    float l, r, b, t;
    if (!Edges(l, r, b, t)) return 1;
    float total = t - b;
    if (total <= 1e-3f) return 1;
    return Mathf::Clamp01(-b / total);
}

void ScrollRect::SetVerticalNormalizedPosition(float tpos) {
    float l, r, b, t;
    if (!Edges(l, r, b, t)) return;
    float total = t - b;
    if (total <= 1e-3f) return;
    float want = -Mathf::Clamp01(tpos) * total;  // desired bottom edge
    bool v = vertical;
    vertical = true;
    ScrollBy({0, want - b});
    vertical = v;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    Canvas* c = GetComponentInParent<Canvas>();
    float s = c ? c->scaleFactor() : 1;
    ScrollBy(e.delta / (s > 0 ? s : 1));
}

void ScrollRect::OnScroll(float steps) {
    if (!std::isfinite(steps) || steps == 0) return;
    const float d = steps * scrollSensitivity;
    // One wheel serves either axis: a view that scrolls only sideways takes it as sideways.
    if (vertical)
        ScrollBy({0, -d});
    else if (horizontal)
        ScrollBy({d, 0});
}

void ScrollRect::Update() {
    const float steps = Input::mouseScrollDelta();
    if (steps == 0 || scrollSensitivity == 0 || !content) return;
    Vec3 m = Input::mousePosition();
    const Vec2 p{m.x, m.y};
    auto* view = GetComponent<RectTransform>();
    if (!view || !view->ContainsWorldPoint(p)) return;
    // Only the scroll view nearest the topmost element under the mouse scrolls, so an open
    // list over a scroll view, or a view nested in another, takes the wheel alone.
    Graphic* top = EventSystem::RaycastTop(p);
    if (!top) return;
    for (Transform* t = &top->gameObject().transform(); t; t = t->parent()) {
        auto* sr = t->gameObject().GetComponent<ScrollRect>();
        if (sr && sr->isActiveAndEnabled() && sr->scrollSensitivity != 0 &&
            (sr->vertical || sr->horizontal)) {
            if (sr == this) OnScroll(steps);
            return;
        }
    }
}

}  // namespace engine

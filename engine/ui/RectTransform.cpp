/*
 * Computes an element's rect from its anchors and its parent's rect, and places its Transform to
 * match. Sizes are worked out on demand up the parent chain, while positions change only in
 * ApplyLayout, so world corners and hit tests reflect the last layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vec2 size = sizeDelta;
    // In a parent 800 wide, anchors 0 to 1 with a sizeDelta of -20 give 780. Without a parent
    // rect, sizeDelta is the whole size.
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        size.x += pr.width * (anchorMax.x - anchorMin.x);
        size.y += pr.height * (anchorMax.y - anchorMin.y);
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    const Mat4& m = transform().localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.x, r.y, 0});
    out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
    out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vec2 p) const {
    Vec3 local = transform().InverseTransformPoint({p.x, p.y, 0});
    return rect().Contains({local.x, local.y});
}

void RectTransform::ApplyLayout() {
    RectTransform* p = parentRect();
    if (!p) return;
    Rect pr = p->rect();
    if (auto* fitter = GetComponent<AspectRatioFitter>(); fitter && fitter->enabled())
        fitter->Fit(*this, pr);
    Vec3 lp = transform().localPosition();
    // Someone moved the Transform since the last layout: keep the move.
    if (m_hasWritten && (lp.x != m_written.x || lp.y != m_written.y)) {
        // If the last layout wrote x = 10 and a tween has set 25, the offset grows by 15 and the
        // new position comes out at 25 again, provided the reference point has not moved.
        anchoredPosition.x += lp.x - m_written.x;
        anchoredPosition.y += lp.y - m_written.y;
    }
    Vec2 ref{pr.x + pr.width * Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
             pr.y + pr.height * Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    Vec3 np{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z};
    if (np.x != lp.x || np.y != lp.y) transform().SetLocalPosition(np);
    // Stored even when nothing moved, as the baseline for spotting the next outside move.
    m_written = np;
    m_hasWritten = true;
}

}  // namespace engine

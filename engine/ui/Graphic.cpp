/*
 * Gives UI elements their hit test and a textured quad draw, both working through the object's
 * transform.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
    if (auto* rt = GetComponent<RectTransform>()) return *rt;
    return *gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::HitTest(Vec2 p) {
    // May add a RectTransform to the object, through rectTransform().
    return rectTransform().ContainsWorldPoint(p);
}

void Graphic::DrawPart(RenderContext& ctx, Texture* tex, Rect local, Rect uv, Color c) {
    const Mat4& m = transform().localToWorldMatrix();
    Vec2 px[4] = {Vec2(m.MultiplyPoint({local.x, local.y, 0})),
                  Vec2(m.MultiplyPoint({local.x + local.width, local.y, 0})),
                  Vec2(m.MultiplyPoint({local.x + local.width, local.y + local.height, 0})),
                  Vec2(m.MultiplyPoint({local.x, local.y + local.height, 0}))};
    // SDL's v runs from the top.
    float u0 = uv.x, u1 = uv.x + uv.width, vb = 1 - uv.y, vt = 1 - (uv.y + uv.height);
    // Same corner order as px: bottom left, bottom right, top right, top left. A uv with y 0.25
    // and height 0.5 gives vb 0.75 and vt 0.25.
    Vec2 uvs[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    ctx.DrawQuad(tex, px, uvs, c);
}

}  // namespace engine

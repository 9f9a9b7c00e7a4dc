/*
 * Lays out, draws and hit-tests trees of UI objects. Enabled canvases register themselves in a
 * shared list and with the renderer, which draws through DrawOverlay. Layout, drawing and
 * raycasting all walk the tree from parent to child and stop at inactive objects. DrawOverlay and
 * Raycast run Layout first, so both work on current rects. Masks limit their whole subtree, either
 * by a clip rectangle or through an offscreen layer.
 */
#include "engine/ui/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Holds plain pointers without owning them, so a canvas has to leave the list before it is gone.
std::vector<Canvas*>& List() {
    static std::vector<Canvas*> v;
    return v;
}

// A parent is laid out before its children, whose rects depend on its size. Testing activeSelf is
// enough because the walk never goes below an inactive object.
void LayoutTree(Transform& t) {
    for (Transform* c : t.children()) {
        if (!c->gameObject().activeSelf()) continue;
        if (auto* rt = c->gameObject().GetComponent<RectTransform>()) rt->ApplyLayout();
        LayoutTree(*c);
    }
}

// The upright box around the four corners. For a rotated rect it is larger than the rect itself.
Rect WorldBounds(const RectTransform& rt) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Mask* ActiveMask(GameObject& go) {
    auto* m = go.GetComponent<Mask>();
    return (m && m->enabled() && go.GetComponent<RectTransform>()) ? m : nullptr;
}

void DrawGraphicsOf(GameObject& go, RenderContext& ctx) {
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) g->DrawGraphic(ctx);
}

void DrawChildren(Transform& t, RenderContext& ctx);

// Children of a mask with an alpha shape: drawn into a layer of the mask's bounds, then each
// layer pixel's alpha is multiplied by the mask sprite's alpha at that point.
void DrawAlphaMasked(GameObject& go, Mask& mask, Image& shape, RenderContext& ctx,
                     std::shared_ptr<RenderTexture>& layer, std::shared_ptr<Texture>& composite) {
    Rect b = WorldBounds(*go.GetComponent<RectTransform>());
    Rect clip = ctx.clip();
    // Rounded outwards to whole pixels and cut to the current clip: bounds from 10.3 to 20.2 cover
    // pixels 10 to 21.
    int x0 = std::max(static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(clip.x)));
    int y0 = std::max(static_cast<int>(std::floor(b.y)), static_cast<int>(std::floor(clip.y)));
    int x1 = std::min(static_cast<int>(std::ceil(b.x + b.width)),
                      static_cast<int>(std::ceil(clip.x + clip.width)));
    int y1 = std::min(static_cast<int>(std::ceil(b.y + b.height)),
                      static_cast<int>(std::ceil(clip.y + clip.height)));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    Renderer& r = ctx.renderer();
    // The layer is kept by the mask between draws and made anew only when its size changes.
    if (!layer || layer->width() != w || layer->height() != h) layer = RenderTexture::Create(w, h);
    SDL_Texture* native = layer->Native(r);
    if (!native) return;
    // Remembered because masks can nest: an inner mask has to return to the outer mask's layer,
    // not to the screen.
    SDL_Texture* prev = SDL_GetRenderTarget(r.native());
    SDL_SetRenderTarget(r.native(), native);
    // Cleared to transparent, so pixels nobody draws on keep alpha 0 and are skipped in the loop
    // below.
    SDL_SetRenderDrawColor(r.native(), 0, 0, 0, 0);
    SDL_RenderClear(r.native());
    {
        RenderContext sub(r, ctx.width(), ctx.height(), nullptr);
        // The layer holds only the visible part of the mask, so its lower left corner becomes the
        // origin and children can keep drawing in world coordinates.
        sub.SetOrigin({static_cast<float>(x0), static_cast<float>(y0)}, h);
        if (mask.showMaskGraphic) DrawGraphicsOf(go, sub);
        DrawChildren(go.transform(), sub);
    }
    Bitmap px = layer->ReadPixels();
    // Restored before the check for an empty bitmap, so a failed read does not leave later draws
    // going into the layer.
    SDL_SetRenderTarget(r.native(), prev);
    if (px.empty()) return;

    const Sprite& sp = *shape.sprite;
    const Bitmap& src = sp.texture->pixels();
    const Rect lr = go.GetComponent<RectTransform>()->rect();
    // Each pixel centre is taken back into local space, so the mask shape follows the object's
    // rotation and scale. The sprite is stretched over the whole rect.
    const Mat4 inv = go.transform().worldToLocalMatrix();
    for (int y = 0; y < h; ++y) {
        // World y points up while rows run down: with y0 = 10 and y1 = 110, row 0 is at 109.5 and
        // row 99 at 10.5.
        float wy = static_cast<float>(y1 - y) - 0.5f;  // bitmap rows from the top
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.At(x, y);
            if (p[3] == 0) continue;
            Vec3 l = inv.MultiplyPoint({static_cast<float>(x0 + x) + 0.5f, wy, 0});
            float u = (l.x - lr.x) / lr.width, v = (l.y - lr.y) / lr.height;
            // Stays 0 for points outside the rect, which erases what children drew there.
            int a = 0;
            if (u >= 0 && u < 1 && v >= 0 && v < 1 && !src.empty()) {
                int tx = static_cast<int>(sp.rect.x + u * sp.rect.width);
                // The sprite rect is measured from the bottom but bitmap rows from the top: in a
                // texture 64 high, height 0 is row 63.
                int ty = src.height - 1 - static_cast<int>(sp.rect.y + v * sp.rect.height);
                a = src.At(std::clamp(tx, 0, src.width - 1), std::clamp(ty, 0, src.height - 1))[3];
            }
            // Adding 127 rounds to the nearest value: 200 * 128 / 255 gives 100, and a mask alpha
            // of 255 leaves the pixel unchanged.
            p[3] = static_cast<uint8_t>((p[3] * a + 127) / 255);
        }
    }
    if (!composite)
        composite = Texture::FromBitmap(std::move(px), "mask");
    else
        composite->SetPixels(std::move(px));
    Vec2 corners[4] = {{float(x0), float(y0)},
                       {float(x1), float(y0)},
                       {float(x1), float(y1)},
                       {float(x0), float(y1)}};
    // The bitmap's first row is the top one, so the upper corners take v = 0.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.DrawQuad(composite.get(), corners, uv, Color::white());
}

void DrawNode(Transform& t, RenderContext& ctx) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    if (Mask* mask = ActiveMask(go)) {
        auto* shape = go.GetComponent<Image>();
        // Without readable sprite pixels an alpha mask falls back to the rectangular clip below.
        if (mask->alphaMask && shape && shape->sprite && shape->sprite->texture &&
            !shape->sprite->texture->pixels().empty()) {
            DrawAlphaMasked(go, *mask, *shape, ctx, mask->m_layer, mask->m_composite);
            return;
        }
        if (mask->showMaskGraphic) DrawGraphicsOf(go, ctx);
        // Pushed after the mask's own graphics are drawn, so only the children are clipped. The
        // matching PopClip must follow, or the clip would stay in force for later siblings.
        ctx.PushClip(WorldBounds(*go.GetComponent<RectTransform>()));
        DrawChildren(t, ctx);
        ctx.PopClip();
        return;
    }
    DrawGraphicsOf(go, ctx);
    DrawChildren(t, ctx);
}

void DrawChildren(Transform& t, RenderContext& ctx) {
    // Copy: a draw may not change the hierarchy, but be safe against it.
    std::vector<Transform*> kids = t.children();
    for (Transform* c : kids) DrawNode(*c, ctx);
}

void RaycastNode(Transform& t, Vec2 p, std::vector<Graphic*>& hits) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    // A point outside the mask rules out its own graphics and the whole subtree.
    if (ActiveMask(go) && !go.GetComponent<RectTransform>()->ContainsWorldPoint(p)) return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget && g->HitTest(p)) hits.push_back(g);
    for (Transform* c : t.children()) RaycastNode(*c, p, hits);
}
}  // namespace

Canvas::~Canvas() {
    if (m_registered) std::erase(List(), static_cast<Canvas*>(this));
}
void Canvas::Awake() {
    // Layout dereferences this component without a check, so it has to exist before the first draw
    // or raycast.
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}
void Canvas::OnEnable() {
    // The flag keeps one entry per canvas in the list and the renderer, even if OnEnable runs
    // twice.
    if (!m_registered) {
        List().push_back(this);
        Renderer::Register(static_cast<OverlayDrawer*>(this));
    }
    m_registered = true;
}
void Canvas::OnDisable() {
    if (m_registered) {
        std::erase(List(), this);
        Renderer::Unregister(static_cast<OverlayDrawer*>(this));
    }
    m_registered = false;
}

std::vector<Canvas*> Canvas::all() {
    std::vector<Canvas*> out;
    Engine* e = Engine::Current();
    for (Canvas* c : List()) {
        if (!e || &c->gameObject().engine() != e || !c->isActiveAndEnabled()) continue;
        // The search starts at the parent, so a canvas cannot count as its own ancestor.
        Transform* p = c->transform().parent();
        if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;  // nested: drawn by root
        out.push_back(c);
    }
    // A stable sort keeps canvases with equal sortingOrder in the order they were registered.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Camera* Canvas::overlayCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

// Applies the same tests as all(): current engine, active and enabled, and not nested. The two
// have to agree.
bool Canvas::overlayActive() const {
    Engine* e = Engine::Current();
    if (!e || &gameObject().engine() != e || !isActiveAndEnabled()) return false;
    Transform* p = transform().parent();
    return !(p && p->gameObject().GetComponentInParent<Canvas>());
}

// Only an active camera with a target texture takes the canvas off the screen; Raycast then finds
// nothing.
bool Canvas::onScreen() const {
    Camera* cam = overlayCamera();
    return !cam || !cam->isActiveAndEnabled() || !cam->targetTexture;
}

void Canvas::Layout(int w, int h) {
    // At least 1, because a size of 0 would make the logarithms below infinite.
    w = std::max(w, 1);
    h = std::max(h, 1);
    float s = 1;
    if (scaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blending logarithms treats doubling and halving alike: twice the width and half the
        // height at match 0.5 give scale 1. For a 1000 x 500 reference on 2000 x 2000, lw is 1 and
        // lh is 2, so fitting inside gives 2 and match 0.5 about 2.83.
        float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
        s = fitReferenceInside
                ? std::exp2(std::min(lw, lh))
                : std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
    }
    m_scale = s;
    auto& rt = *GetComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {};
    // Size in canvas units: 2000 pixels at scale 2 are 1000 units, which the local scale below
    // turns back into pixels.
    rt.sizeDelta = {w / s, h / s};
    Transform& t = transform();
    Vec3 pos{w * 0.5f, h * 0.5f, 0};
    if (t.position() != pos) t.SetPosition(pos);
    if (t.localScale() != Vec3{s, s, 1}) t.SetLocalScale({s, s, 1});
    if (t.localEulerAngles() != Vec3{}) t.SetLocalEulerAngles({});
    LayoutTree(t);
}

void Canvas::DrawOverlay(RenderContext& ctx) {
    Layout(ctx.width(), ctx.height());
    DrawNode(transform(), ctx);
}

std::vector<Graphic*> Canvas::Raycast(Vec2 p) {
    std::vector<Graphic*> hits;
    if (!onScreen()) return hits;
    Layout(Screen::width(), Screen::height());
    RaycastNode(transform(), p, hits);
    // Hits are gathered in drawing order, parents before children and earlier siblings first.
    // Reversed, the graphic drawn last, on top, comes first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine

/*
 * Keeps one list of enabled cameras, shared by all engines, and converts points between world,
 * viewport and screen space. OnEnable and OnDisable maintain the list, and the two lookups filter
 * it down to the current engine. World and screen conversions chain through the viewport, so the
 * view size and the pixel size each enter in one step only.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
std::vector<Camera*>& List() {
    static std::vector<Camera*> v;
    return v;
}
unsigned long long g_serial = 0;
}  // namespace

Camera::Camera() : m_serial(++g_serial) {}
// A copy takes its own serial and stays out of the list until OnEnable runs. Fields are copied by
// hand, so a new one must be added here or copies get its default. The target texture is shared,
// not duplicated.
Camera::Camera(const Camera& o) : Component(o), m_serial(++g_serial) {
    orthographicSize = o.orthographicSize;
    aspect = o.aspect;
    backgroundColor = o.backgroundColor;
    clearFlags = o.clearFlags;
    depth = o.depth;
    cullingMask = o.cullingMask;
    targetTexture = o.targetTexture;
}
Camera::~Camera() {
    // Leaves no dangling pointer if OnDisable did not run first; erasing an absent entry does
    // nothing.
    std::erase(List(), this);
}
void Camera::OnEnable() {
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}
void Camera::OnDisable() {
    std::erase(List(), this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Engine* e = Engine::Current();
    for (Camera* c : List())
        if (e && &c->gameObject().engine() == e && c->isActiveAndEnabled()) out.push_back(c);
    // Re-enabling moves a camera to the list's end, so the serial settles equal depths. Depths 0,
    // 0, -1 with serials 1, 2, 3 come out as serials 3, 1, 2.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->m_serial < b->m_serial;
    });
    return out;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    Engine* e = Engine::Current();
    for (Camera* c : List()) {
        if (!e || &c->gameObject().engine() != e || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first || c->m_serial < first->m_serial) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}
float Camera::effectiveAspect() const {
    return aspect > 0 ? aspect : static_cast<float>(pixelWidth()) / std::max(pixelHeight(), 1);
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 c = transform().position();
    // The floor prevents division by zero. With size 5, aspect 2 and the camera at the origin,
    // world (10, 5) maps to 10 / 20 + 0.5 = 1 and 5 / 10 + 0.5 = 1, the top right corner.
    float size = std::max(orthographicSize, 1e-6f);
    return {(w.x - c.x) / (2 * size * effectiveAspect()) + 0.5f, (w.y - c.y) / (2 * size) + 0.5f,
            w.z - c.z};
}
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = transform().position();
    return {c.x + (v.x - 0.5f) * 2 * orthographicSize * effectiveAspect(),
            c.y + (v.y - 0.5f) * 2 * orthographicSize, c.z + v.z};
}
Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / std::max(pixelWidth(), 1), s.y / std::max(pixelHeight(), 1), s.z};
}
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}
Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

void Camera::Render() {
    if (Renderer* r = Renderer::Current(); r && targetTexture) r->RenderCamera(*this);
}

}  // namespace engine

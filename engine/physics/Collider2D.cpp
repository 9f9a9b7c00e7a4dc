/*
 * Registers a collider with the engine's PhysicsSystem while it is enabled, and answers questions
 * about its body, bounds, hit tests and presses. The link is m_rt.system: OnEnable adds the
 * collider when it is null, and OnDisable and the destructor remove the collider when it is set.
 * bounds() works from the transform and Shape(), while OverlapPoint() and CanPress() depend on
 * fixtures and so sync the world first.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// m_rt is not copied, so the copy starts unregistered and holds none of the source's fixtures.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      Pressable(o),
      isTrigger(o.isTrigger),
      offset(o.offset),
      friction(o.friction),
      bounciness(o.bounciness) {}

Collider2D::~Collider2D() {
    if (m_rt.system) m_rt.system->RemoveCollider(this);
}

void Collider2D::OnEnable() {
    if (m_rt.system) return;
    PhysicsSystem* s = gameObject().engine().GetSubsystem<PhysicsSystem>();
    if (!s) {
        if (!m_rt.loggedMissing)
            Debug::Log(TypeName() + " on " + name() +
                       ": no PhysicsSystem in the engine; it touches nothing");
        m_rt.loggedMissing = true;
        return;
    }
    s->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (m_rt.system) m_rt.system->RemoveCollider(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Built fixtures know their body (fixtures go before their body does).
    if (!m_rt.fixtures.empty()) return m_rt.rigidbody;
    // Before any fixtures exist the body is looked up; a disabled or inactive one counts as none,
    // so the collider reads as static.
    Rigidbody2D* rb = GetComponentInParent<Rigidbody2D>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

Bounds Collider2D::bounds() const {
    if (!isActiveAndEnabled()) return {};
    const LocalShape s = Shape();
    const Mat4& m = transform().localToWorldMatrix();
    const float z = transform().position().z;
    if (s.circle) {
        const Vec3 c = m.MultiplyPoint(Vec3(s.center));
        const Vec3 scale = transform().lossyScale();
        // The larger axis wins and signs are dropped: radius 0.5 under scale (2, -3) gives 1.5.
        const float r = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return {{c.x, c.y, z}, {2 * r, 2 * r, 0}};
    }
    if (s.points.empty()) return {};
    // The limits start inside out so that the first point sets all four. A 1 by 1 square turned 45
    // degrees ends up with a box about 1.41 wide.
    float lx = std::numeric_limits<float>::max(), ly = lx, hx = -lx, hy = -lx;
    for (Vec2 p : s.points) {
        const Vec3 w = m.MultiplyPoint(Vec3(p));
        lx = std::min(lx, w.x);
        ly = std::min(ly, w.y);
        hx = std::max(hx, w.x);
        hy = std::max(hy, w.y);
    }
    return {{(lx + hx) / 2, (ly + hy) / 2, z}, {hx - lx, hy - ly, 0}};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (m_rt.system) m_rt.system->SyncToWorld();
    for (b2Fixture* f : m_rt.fixtures)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

bool Collider2D::CanPress() const {
    if (!isActiveAndEnabled() || !m_rt.system) return false;
    m_rt.system->SyncToWorld();  // made this frame: its fixtures come at the next sync
    return hasFixtures();
}

void Collider2D::Press() {
    if (!isActiveAndEnabled()) {
        Debug::Log("cannot press " + name() + ": its collider is disabled or inactive");
        return;
    }
    // Handlers may destroy or disable things: call each live, enabled component once per phase.
    Ref<GameObject> obj(&gameObject());
    auto each = [&](void (Component::*fn)()) {
        GameObject* o = obj.get();
        if (!o) return;
        // Listing Refs up front lets a handler add or destroy components without upsetting the
        // loop; those gone or disabled by their turn are skipped.
        std::vector<Ref<Component>> list;
        for (auto& c : o->components()) list.emplace_back(c.get());
        for (auto& r : list)
            if (Component* c = r.get())
                if (c->isActiveAndEnabled()) (c->*fn)();
    };
    each(&Component::OnMouseDown);
    each(&Component::OnMouseUp);
    each(&Component::OnMouseUpAsButton);
}

}  // namespace engine

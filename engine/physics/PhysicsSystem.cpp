/*
 * Mirrors the registered rigidbodies, colliders and hinge joints in a Box2D world. SyncToWorld
 * carries transforms and settings into it; FixedStep does that, steps the world, looks for sensor
 * overlaps, writes the poses back to the transforms and then tells components about contacts.
 * Queries sync first as well, so they see what game code moved since the last step. Box2D's
 * callbacks only record the state of collider pairs in m_pairs, and handlers run after the step,
 * when the world may be changed again. Transform versions tell a move by game code from a pose
 * written here.
 */
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

constexpr float kWeld = 0.005f;    // points closer than this are one point (Box2D welds at half)
constexpr float kMinArea = 1e-5f;  // m²; Box2D asserts on polygons with no area
constexpr float kMinThickness = 0.005f;  // m; thinner polygons are slivers to Box2D
// Keeps the ray's end point finite when the distance is the default Infinity; see RaycastAll.
constexpr float kMaxRay = 1e5f;          // metres; an infinite ray is cut here

// Reads back the pointer RebuildCollider puts in a fixture's user data. It stays valid because
// RemoveCollider destroys the fixtures before the collider leaves the system.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(float v) {
    return std::isfinite(v);
}
b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. With o (0,0), a (1,0) and b (0,1) it is 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}
// Relative to the first point, as Box2D computes it (exact enough far from the origin).
float SignedArea(const std::vector<b2Vec2>& p) {
    // Sums a fan of triangles around p[0]. The result is positive for counter-clockwise points: a
    // unit square adds 1 + 1 and halves to 1. Fewer than three points give 0.
    float a = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) a += Cross(p[0], p[i], p[i + 1]);
    return a * 0.5f;
}
// Box2D's hull and centroid go wrong (and assert) on slivers: keep area and thickness.
bool Solid(const std::vector<b2Vec2>& p) {
    if (p.size() < 3) return false;
    const float area = std::fabs(SignedArea(p));
    float longest = 0;
    for (size_t i = 0; i < p.size(); ++i)
        longest = std::max(longest, b2Distance(p[i], p[(i + 1) % p.size()]));
    // 2 * area / longest is a triangle's height over its longest edge, and twice the thickness of
    // a rectangle. A strip of 1 m by 0.001 m has enough area (0.001) but gives 0.002, below
    // kMinThickness, and is refused.
    return area >= kMinArea && longest > 0 && 2 * area / longest >= kMinThickness;
}
// Looks at the turn at each corner and fails when both left and right turns occur, so either
// winding passes. Nearly straight corners have no reliable sign and are skipped.
bool IsConvex(const std::vector<b2Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (std::fabs(c) < 1e-9f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}
// Expects a, b, c counter-clockwise. Points on an edge count as inside, so Triangulate does not
// clip an ear that another corner touches.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
// The convex hull (counter-clockwise, no collinear or near-duplicate points) of a few points.
std::vector<b2Vec2> StrictHull(const std::vector<b2Vec2>& in) {
    std::vector<b2Vec2> p;
    // Of points closer together than kWeld the first one is kept. This compares each point with
    // all kept ones, which suits only short lists.
    for (const b2Vec2& v : in) {
        bool near = false;
        for (const b2Vec2& u : p) near = near || b2DistanceSquared(u, v) <= kWeld * kWeld;
        if (!near) p.push_back(v);
    }
    if (p.size() < 3) return {};
    // The two passes below need the points from left to right, and from bottom to top at equal x.
    std::sort(p.begin(), p.end(), [](const b2Vec2& a, const b2Vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Room for a lower and an upper chain, each of which can hold all the points for a while.
    std::vector<b2Vec2> h(2 * p.size());
    size_t k = 0;
    // Lower chain: a point is dropped when going on to p[i] would not be a clear left turn. The
    // small threshold instead of 0 also removes collinear points.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 1e-7f) --k;
        h[k++] = p[i];
    }
    // Upper chain, from right to left. The last sorted point is already in h, so the loop starts
    // at the one before it, and t keeps this pass from popping the lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 1e-7f) --k;
        h[k++] = p[i];
    }
    // The upper chain ends on the point the lower one began with, so the repeated last entry is
    // cut off.
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

// Splits a simple polygon into triangles by ear clipping (small outlines only).
bool Triangulate(std::vector<b2Vec2> p, std::vector<std::vector<b2Vec2>>& out) {
    // Makes the outline counter-clockwise: the ear test takes a positive cross product for a
    // convex corner, and InTriangle needs the same winding. p is a copy because clipping uses it
    // up.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    // A pass either removes a point or returns, so the loop ends well before this count; it is
    // only a backstop.
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const size_t ip = (i + p.size() - 1) % p.size(), in = (i + 1) % p.size();
            if (Cross(p[ip], p[i], p[in]) <= 0) continue;  // reflex or flat: not an ear
            bool empty = true;
            // A convex corner is an ear only if no other corner lies in its triangle; otherwise
            // the cut would go across the outline.
            for (size_t k = 0; k < p.size() && empty; ++k)
                if (k != ip && k != i && k != in && InTriangle(p[k], p[ip], p[i], p[in]))
                    empty = false;
            if (!empty) continue;
            out.push_back({p[ip], p[i], p[in]});
            // Clipping corner i leaves an outline with one point less. The search starts over
            // because the indices have shifted. An outline of n points ends up as n - 2 triangles,
            // so a quad gives one ear and the remaining triangle.
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) return false;  // self-intersecting outline
    }
    if (p.size() == 3) out.push_back(p);
    return true;
}

// The shapes of a collider in the frame of the body its fixtures go on.
struct BodyShapes {
    bool circle = false;
    b2Vec2 center{0, 0};
    float radius = 0;
    // One hull for a small convex outline, otherwise triangles; stays empty for a circle.
    std::vector<std::vector<b2Vec2>> polygons;
    // The coordinates behind the shape, compared by SameNumbers to decide whether the fixtures
    // must be rebuilt. They are filled in even when ok stays false.
    std::vector<float> numbers;  // for noticing a change
    bool ok = false;
};

}  // namespace

// Box2D's callbacks, routed to the system. Nothing here touches the world.
struct PhysicsSystem::Callbacks : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit Callbacks(PhysicsSystem& s) : sys(s) {}
    PhysicsSystem& sys;

    void BeginContact(b2Contact* c) override { sys.ContactBegan(c); }
    // Comes not only during a step: Box2D also calls it when a touching fixture is destroyed. The
    // colliders' ids must therefore still be valid while DestroyFixtures runs.
    void EndContact(b2Contact* c) override { sys.ContactEnded(c); }
    // Box2D asks when the boxes of two fixtures first meet and then keeps the answer for that
    // contact until a Refilter. A change of layer or of ignored pairs has no effect on existing
    // contacts before SyncCollider refilters.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        if (!ca || !cb) return true;
        return sys.PairCollides(ca, cb);
    }
    // Box2D calls this only for joints destroyed along with a body. An explicit DestroyJoint does
    // not come here, so PhysicsSystem::DestroyJoint clears the handle itself.
    void SayGoodbye(b2Joint* joint) override {
        // A body went and took its joints along.
        if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
            j->m_rt.joint = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}  // fixtures are always taken off before their body
};

namespace {
// World pose (metres, radians) of a transform.
b2Transform PoseOf(const Transform& t) {
    // Takes only the position in x and y and the turn about z. Box2D bodies have no scale, so
    // ComputeShapes works it into the points instead.
    const Vec3 p = t.position();
    return b2Transform(b2Vec2(p.x, p.y), b2Rot(t.eulerAngles().z * Mathf::Deg2Rad));
}

// Turns a collider's local shape into points in the body's frame. On failure ok stays false and no
// fixture may be made from the result.
BodyShapes ComputeShapes(const Collider2D& c, const Collider2D::LocalShape& s,
                         const b2Transform& body) {
    BodyShapes out;
    const Mat4& m = c.transform().localToWorldMatrix();
    // Goes through world space, so scale and the offset of a child object end up in the points.
    // For a body at (4,0) and a collider at (5,0) with scale 2, both unrotated, the local point
    // (1,0) is (7,0) in the world and (3,0) on the body.
    auto toBody = [&](Vec2 local) {
        const Vec3 w = m.MultiplyPoint(Vec3(local));
        return b2MulT(body, b2Vec2(w.x, w.y));
    };
    if (s.circle) {
        const Vec3 scale = c.transform().lossyScale();
        out.circle = true;
        out.center = toBody(s.center);
        // A circle stays a circle under uneven scale: the larger axis counts, and its sign does
        // not. Radius 0.5 with scale (2, -3) becomes 1.5.
        out.radius = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        out.numbers = {out.center.x, out.center.y, out.radius};
        out.ok = Finite(out.radius) && Finite(FromB2(out.center)) && out.radius > 0;
        return out;
    }
    std::vector<b2Vec2> pts;
    for (Vec2 p : s.points) {
        const b2Vec2 b = toBody(p);
        out.numbers.push_back(b.x);
        out.numbers.push_back(b.y);
        // The bad value is already in numbers, and SameNumbers never takes a NaN as equal, so a
        // later sync that looks at the shape again will not mistake it for unchanged.
        if (!Finite(FromB2(b))) return out;
        // Drops a point that lies on top of the one before it, since such short edges would be
        // welded away by Box2D.
        if (pts.empty() || b2DistanceSquared(pts.back(), b) > kWeld * kWeld) pts.push_back(b);
    }
    // The same for the closing edge: an outline that repeats its first point at the end loses the
    // repeat.
    while (pts.size() > 1 && b2DistanceSquared(pts.front(), pts.back()) <= kWeld * kWeld)
        pts.pop_back();
    if (pts.size() < 3 || std::fabs(SignedArea(pts)) < kMinArea) return out;
    // One polygon holds at most b2_maxPolygonVertices points and must be convex; anything else is
    // cut into triangles below.
    if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts)) {
        // Box2D asserts on outlines its own welding and hull would reduce below a triangle:
        // hand it a strict hull of well separated points.
        std::vector<b2Vec2> hull = StrictHull(pts);
        if (!Solid(hull)) return out;
        out.polygons.push_back(std::move(hull));
    } else {
        std::vector<std::vector<b2Vec2>> tris;
        if (!Triangulate(pts, tris)) return out;
        // Slivers and triangles with corners that would weld are left out. The collider still
        // works as long as one triangle remains.
        for (auto& t : tris)
            if (Solid(t) && b2DistanceSquared(t[0], t[1]) > kWeld * kWeld &&
                b2DistanceSquared(t[1], t[2]) > kWeld * kWeld &&
                b2DistanceSquared(t[2], t[0]) > kWeld * kWeld)
                out.polygons.push_back(t);
    }
    out.ok = !out.polygons.empty();
    return out;
}

bool SameNumbers(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    // Written as "not within the tolerance" so that a NaN, which fails any comparison, counts as a
    // difference. The tolerance absorbs the rounding that arises when a body and its collider move
    // together and the same body-frame point is computed from other world coordinates.
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-5f)) return false;
    return true;
}

// A root has depth 0. WriteTransforms sorts by this to write parents before children.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// If the rigidbody found is inactive or disabled the result is null, and the collider is then
// built on a static body of its own.
Rigidbody2D* ResolveRigidbody(const Collider2D& c) {
    Rigidbody2D* rb = c.GetComponentInParent<Rigidbody2D>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}
}  // namespace

// ------------------------------------------------------------------------------ construction

PhysicsSystem::PhysicsSystem()
    : m_world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      m_callbacks(std::make_unique<Callbacks>(*this)) {
    // The world stores bare pointers to m_callbacks, so that object has to exist for as long as
    // the world can call it.
    m_world->SetContactListener(m_callbacks.get());
    m_world->SetContactFilter(m_callbacks.get());
    m_world->SetDestructionListener(m_callbacks.get());
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system (only if the engine is torn down unusually) must not
    // reach back into a dead world.
    // (Runtime's assignment is a no-op for copies, so the handles are cleared one by one.)
    for (Collider2D* c : m_colliders) {
        c->m_rt.system = nullptr;
        c->m_rt.fixtures.clear();
        c->m_rt.body = c->m_rt.ownBody = nullptr;
        c->m_rt.rigidbody = nullptr;
    }
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_rt.system = nullptr;
        rb->m_rt.body = nullptr;
    }
    for (HingeJoint2D* j : m_joints) {
        j->m_rt.system = nullptr;
        j->m_rt.joint = nullptr;
    }
    // From here on the world reports no more contacts or lost joints to a system whose members are
    // about to be destroyed.
    m_world->SetContactListener(nullptr);
    m_world->SetDestructionListener(nullptr);
}

Vec2 PhysicsSystem::gravity() const {
    return FromB2(m_world->GetGravity());
}
void PhysicsSystem::SetGravity(Vec2 g) {
    if (!Finite(g)) {
        Debug::Log("Physics2D: gravity must be finite; unchanged");
        return;
    }
    m_world->SetGravity(ToB2(g));
    // Box2D does not move sleeping bodies, so one at rest would ignore the new gravity until
    // something else woke it.
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

int PhysicsSystem::bodyCount() const {
    // Counts all bodies in the world: those of rigidbodies, the own bodies of static colliders,
    // and the ground body once a joint has needed it.
    return m_world->GetBodyCount();
}

// ------------------------------------------------------------------------------------- layers

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::Log("Physics2D: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " are not both in 0..31; collision matrix unchanged");
        return;
    }
    // Both rows are changed, which keeps the matrix symmetric, so lookups may pass the layers in
    // either order. Ignoring 3 and 8 sets bit 8 in row 3 and bit 3 in row 8.
    const uint32_t ba = 1u << a, bb = 1u << b;
    if (ignore) {
        m_ignore[a] |= bb;
        m_ignore[b] |= ba;
    } else {
        m_ignore[a] &= ~bb;
        m_ignore[b] &= ~ba;
    }
    // Contacts that already exist keep their old answer until they are filtered again, which the
    // next SyncToWorld does for all colliders.
    m_refilterAll = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (m_ignore[a] >> b) & 1u;
}

void PhysicsSystem::IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore) {
    // Only colliders in this world have ids; a disabled one would lose the pair anyway.
    if (!a || !b || a == b || a->m_rt.system != this || b->m_rt.system != this) return;
    // The smaller id goes first, so (a, b) and (b, a) are the same pair.
    const auto key = std::minmax(a->m_rt.id, b->m_rt.id);
    // Refilter only on a change: callers may repeat the call every frame.
    const bool changed = ignore ? m_ignorePairs.insert(key).second : m_ignorePairs.erase(key) > 0;
    if (changed) m_refilterAll = true;
}

bool PhysicsSystem::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b || a->m_rt.system != this || b->m_rt.system != this) return false;
    return m_ignorePairs.count(std::minmax(a->m_rt.id, b->m_rt.id)) > 0;
}

// Asked by Box2D's contact filter and by UpdateSensorOverlaps, so both kinds of contact obey the
// same layers and ignored pairs.
bool PhysicsSystem::PairCollides(const Collider2D* a, const Collider2D* b) const {
    if (!LayerCollides(a->gameObject().layer, b->gameObject().layer)) return false;
    return m_ignorePairs.empty() || !m_ignorePairs.count(std::minmax(a->m_rt.id, b->m_rt.id));
}

bool PhysicsSystem::LayerCollides(int a, int b) const {
    // An object with a layer outside 0..31 has no row in the matrix and collides with everything,
    // while Accepts hides it from queries.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !((m_ignore[a] >> b) & 1u);
}

bool PhysicsSystem::Accepts(const Collider2D* c, int layerMask) const {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger && !queriesHitTriggers) return false;
    const int layer = c->gameObject().layer;
    if (layer < 0 || layer > 31) return false;
    // Bit `layer` of the mask decides. As unsigned, AllLayers (-1) has all 32 bits set, and
    // DefaultRaycastLayers lacks just bit 2.
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

// ------------------------------------------------------------------------------- registration

void PhysicsSystem::AddBody(Rigidbody2D* rb) {
    rb->m_rt.system = this;
    // The body's index in m_bodies, which lets RemoveBody find it without a search. Colliders and
    // joints keep their slots in the same way.
    rb->m_rt.slot = m_bodies.size();
    m_bodies.push_back(rb);
    CreateBody(rb);
    // Colliders here and below now belong to this body.
    for (Collider2D* c : rb->GetComponentsInChildren<Collider2D>()) c->m_rt.dirty = true;
}

void PhysicsSystem::RemoveBody(Rigidbody2D* rb) {
    // Comes first because it also takes the fixtures and joints off the body while the handles to
    // them are still set.
    DestroyBody(rb);
    const size_t i = rb->m_rt.slot;
    if (i < m_bodies.size() && m_bodies[i] == rb) {
        // The last entry moves into the gap and learns its new slot: removing B from [A, B, C]
        // gives [A, C] with C at slot 1. The order of the list is therefore not kept. Removing the
        // last entry assigns it to itself before the pop.
        m_bodies[i] = m_bodies.back();
        m_bodies[i]->m_rt.slot = i;
        m_bodies.pop_back();
    }
    rb->m_rt.system = nullptr;
}

void PhysicsSystem::AddCollider(Collider2D* c) {
    c->m_rt.system = this;
    c->m_rt.slot = m_colliders.size();
    // Ids only grow, and a collider that is added again gets a new one. So a higher id means added
    // later, which SortTopmostFirst relies on, and an old pair key cannot match a new collider.
    c->m_rt.id = m_nextColliderId++;
    // No fixture is made here; the next SyncToWorld builds it, after the bodies have been brought
    // up to date.
    c->m_rt.dirty = true;
    m_colliders.push_back(c);
}

void PhysicsSystem::RemoveCollider(Collider2D* c) {
    // Must run while the collider still has its id: ending its contacts looks the pairs up by id.
    DestroyFixtures(c);
    // Its id is never used again: its ignored pairs go with it.
    for (auto it = m_ignorePairs.begin(); it != m_ignorePairs.end();)
        it = it->first == c->m_rt.id || it->second == c->m_rt.id ? m_ignorePairs.erase(it)
                                                                 : std::next(it);
    const size_t i = c->m_rt.slot;
    if (i < m_colliders.size() && m_colliders[i] == c) {
        m_colliders[i] = m_colliders.back();
        m_colliders[i]->m_rt.slot = i;
        m_colliders.pop_back();
    }
    c->m_rt.system = nullptr;
}

void PhysicsSystem::AddJoint(HingeJoint2D* j) {
    // The Box2D joint itself is made by SyncJoint, once both of its bodies exist.
    j->m_rt.system = this;
    j->m_rt.slot = m_joints.size();
    m_joints.push_back(j);
}

void PhysicsSystem::RemoveJoint(HingeJoint2D* j) {
    DestroyJoint(j);
    const size_t i = j->m_rt.slot;
    if (i < m_joints.size() && m_joints[i] == j) {
        m_joints[i] = m_joints.back();
        m_joints[i]->m_rt.slot = i;
        m_joints.pop_back();
    }
    j->m_rt.system = nullptr;
}

// ------------------------------------------------------------------------------------- bodies

void PhysicsSystem::CreateBody(Rigidbody2D* rb) {
    auto& rt = rb->m_rt;
    b2Transform pose = PoseOf(rb->transform());
    // Box2D asserts on a body definition with NaN or infinite values.
    if (!Finite(FromB2(pose.p)) || !Finite(pose.q.GetAngle())) {
        Debug::Log("Rigidbody2D on " + rb->name() +
                   ": position is not finite; placed at the origin");
        pose = b2Transform(b2Vec2(0, 0), b2Rot(0));
    }
    b2BodyDef def;
    def.type = rb->bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
    def.position = pose.p;
    def.angle = pose.q.GetAngle();
    def.linearVelocity = ToB2(rt.pendingVelocity);
    def.angularVelocity = rt.pendingAngularVelocity;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rt.body = m_world->CreateBody(&def);
    rt.appliedType = rt.appliedFixedRotation = rt.appliedSimulated = -1;
    rt.massDirty = true;
    // A move asked of an earlier body is not carried over to the new one.
    rt.hasMovePosition = rt.hasMoveRotation = false;
    rb->ApplySettings();
    // Marks the transform as seen, so SyncToWorld does not take the starting pose for a move by
    // game code.
    rt.syncedVersion = rb->transform().version();
}

void PhysicsSystem::DestroyBody(Rigidbody2D* rb) {
    b2Body* body = rb->m_rt.body;
    if (!body) return;
    // Colliders on this body lose their fixtures now and are rebuilt (as static, or on another
    // body) before the next step.
    for (Collider2D* c : m_colliders)
        if (c->m_rt.body == body) {
            // Fixtures go before the body. Destroying the body first would free them and leave
            // dangling pointers in the collider.
            DestroyFixtures(c);
            c->m_rt.dirty = true;
        }
    // Box2D would drop these joints along with the body, but DestroyJoint also resets what
    // SyncJoint remembers about them.
    for (HingeJoint2D* j : m_joints)
        if (j->m_rt.joint &&
            (j->m_rt.joint->GetBodyA() == body || j->m_rt.joint->GetBodyB() == body))
            DestroyJoint(j);
    m_world->DestroyBody(body);
    rb->m_rt.body = nullptr;
}

// ---------------------------------------------------------------------------------- colliders

void PhysicsSystem::DestroyFixtures(Collider2D* c) {
    auto& rt = c->m_rt;
    // Overlaps found by UpdateSensorOverlaps have no Box2D contact behind them, so no EndContact
    // will come and they must be ended by hand.
    if (!m_overlaps.empty()) DropSensorOverlaps(c);
    if (rt.body) {
        // For a fixture that is touching something, Box2D calls EndContact from in here, which
        // moves the pair on through PairUntouch.
        for (b2Fixture* f : rt.fixtures) rt.body->DestroyFixture(f);
        // Box2D recomputes a body's mass when a fixture is destroyed, so ApplyMass has to set it
        // again. The comparison skips a rigidbody that meanwhile has another body or none.
        if (rt.rigidbody && rt.rigidbody->m_rt.body == rt.body) rt.rigidbody->m_rt.massDirty = true;
    }
    rt.fixtures.clear();
    if (rt.ownBody) m_world->DestroyBody(rt.ownBody);
    rt.ownBody = nullptr;
    rt.body = nullptr;
    rt.rigidbody = nullptr;
}

void PhysicsSystem::RebuildCollider(Collider2D* c) {
    DestroyFixtures(c);
    auto& rt = c->m_rt;
    // What was built from is recorded before any early return. A shape that fails is thus not
    // tried again on each sync, only after its transform or shape key changes or it is marked
    // dirty.
    rt.dirty = false;
    rt.syncedVersion = c->transform().version();
    rt.builtKey.clear();
    c->ShapeKey(rt.builtKey);
    rt.builtTrigger = c->isTrigger;
    rt.builtLayer = c->gameObject().layer;
    rt.builtFriction = c->friction;
    rt.builtBounciness = c->bounciness;
    if (!c->isActiveAndEnabled()) return;

    Rigidbody2D* rb = ResolveRigidbody(*c);
    // A rigidbody without a Box2D body counts as none for now; AddBody marks the colliders below
    // it dirty once it has one.
    if (rb && !rb->m_rt.body) rb = nullptr;
    // The shape is measured against the transform, not the Box2D body. SyncToWorld places the
    // bodies first, so the two agree by the time fixtures are attached.
    const b2Transform pose = rb ? PoseOf(rb->transform()) : PoseOf(c->transform());
    const BodyShapes shapes = ComputeShapes(*c, c->Shape(), pose);
    rt.builtGeometry = shapes.numbers;
    if (!shapes.ok) {
        // Logged once, and again only if the shape was valid in between.
        if (!rt.loggedDegenerate)
            Debug::Log(c->TypeName() + " on " + c->name() +
                       ": shape has no area (size, points or scale); it collides with nothing");
        rt.loggedDegenerate = true;
        return;
    }
    rt.loggedDegenerate = false;
    if (rb) {
        rt.body = rb->m_rt.body;
        rt.rigidbody = rb;
        rb->m_rt.massDirty = true;
    } else {
        if (!Finite(FromB2(pose.p)) || !Finite(pose.q.GetAngle())) return;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        // A collider without a rigidbody gets a static body at its own pose, which moves and dies
        // with it.
        rt.ownBody = rt.body = m_world->CreateBody(&def);
    }
    b2FixtureDef fd;
    fd.density = 0.0f;  // the body's mass is set by Rigidbody2D::ApplyMass
    // Box2D mixes friction as the square root of a product, so a negative value could give NaN.
    // With 0 as its first argument std::max also turns a NaN into 0.
    fd.friction = std::max(0.0f, c->friction);
    fd.restitution = std::max(0.0f, c->bounciness);
    fd.isSensor = c->isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    if (shapes.circle) {
        b2CircleShape circle;
        circle.m_p = shapes.center;
        circle.m_radius = shapes.radius;
        // CreateFixture copies the shape, so a local one is enough.
        fd.shape = &circle;
        rt.fixtures.push_back(rt.body->CreateFixture(&fd));
    } else {
        for (const auto& poly : shapes.polygons) {
            b2PolygonShape shape;
            shape.Set(poly.data(), static_cast<int32>(poly.size()));
            fd.shape = &shape;
            rt.fixtures.push_back(rt.body->CreateFixture(&fd));
        }
    }
    // Needed for static colliders only, and WakeBodiesAround reads ownBody, which is not set when
    // the fixtures sit on a rigidbody.
    if (rt.ownBody) WakeBodiesAround(c);
}

// Does the least that brings the fixtures in line with the component: nothing, a change in place,
// or a rebuild. Changes in place matter because destroying a fixture also ends its contacts.
void PhysicsSystem::SyncCollider(Collider2D* c) {
    auto& rt = c->m_rt;
    if (rt.dirty) return RebuildCollider(c);
    const unsigned long long version = c->transform().version();
    std::vector<float>& key = m_keyScratch;  // queries sync too: no allocation per collider
    key.clear();
    c->ShapeKey(key);
    // Neither the transform nor the shape's own fields changed in the usual case, and then the
    // geometry below is skipped.
    if (version != rt.syncedVersion || key != rt.builtKey) {
        Rigidbody2D* rb = ResolveRigidbody(*c);
        if (rb && !rb->m_rt.body) rb = nullptr;
        // Fixtures cannot move to another body, so a new rigidbody, or one gained or lost, means a
        // rebuild. The second test catches a collider whose last build failed and left it without
        // a body.
        if (rb != rt.rigidbody || (!rb && !rt.ownBody)) return RebuildCollider(c);
        const b2Transform pose = rb ? PoseOf(rb->transform()) : PoseOf(c->transform());
        const BodyShapes shapes = ComputeShapes(*c, c->Shape(), pose);
        // The numbers are relative to the body, so a collider that travels with its rigidbody, or
        // a static one that is only moved or turned, still matches. A wall moved from x = 2 to x =
        // 5 keeps its fixtures and just has its own body placed anew.
        if (!SameNumbers(shapes.numbers, rt.builtGeometry)) return RebuildCollider(c);
        if (rt.ownBody && Finite(FromB2(pose.p)) && Finite(pose.q.GetAngle())) {
            const b2Transform& cur = rt.ownBody->GetTransform();
            if (cur.p != pose.p || cur.q.GetAngle() != pose.q.GetAngle()) {
                rt.ownBody->SetTransform(pose.p, pose.q.GetAngle());
                WakeBodiesAround(c);
            }
        }
        rt.syncedVersion = version;
        rt.builtKey = key;
    }
    if (c->isTrigger != rt.builtTrigger) {
        for (b2Fixture* f : rt.fixtures) f->SetSensor(c->isTrigger);
        rt.builtTrigger = c->isTrigger;
    }
    // Refilter makes Box2D ask ShouldCollide again. m_refilterAll covers changes to the matrix and
    // the ignored pairs, which leave no trace on the collider itself.
    if (c->gameObject().layer != rt.builtLayer || m_refilterAll) {
        for (b2Fixture* f : rt.fixtures) f->Refilter();
        rt.builtLayer = c->gameObject().layer;
    }
    if (c->friction != rt.builtFriction || c->bounciness != rt.builtBounciness) {
        for (b2Fixture* f : rt.fixtures) {
            f->SetFriction(std::max(0.0f, c->friction));
            f->SetRestitution(std::max(0.0f, c->bounciness));
        }
        rt.builtFriction = c->friction;
        rt.builtBounciness = c->bounciness;
    }
}

// ------------------------------------------------------------------------------------- joints

b2Body* PhysicsSystem::Ground() {
    // Stands for the world in joints without a connected body. It is made on first use and sits
    // unrotated at the origin with no fixtures, so its local points are world points.
    if (!m_ground) {
        b2BodyDef def;
        m_ground = m_world->CreateBody(&def);
    }
    return m_ground;
}

void PhysicsSystem::DestroyJoint(HingeJoint2D* j) {
    if (j->m_rt.joint) m_world->DestroyJoint(j->m_rt.joint);
    j->m_rt.joint = nullptr;
    j->m_rt.builtConnected = nullptr;
}

void PhysicsSystem::SyncJoint(HingeJoint2D* j) {
    auto& rt = j->m_rt;
    Rigidbody2D* self = j->GetComponent<Rigidbody2D>();
    // The joint's own object is always body B; body A is the connected one or the ground.
    b2Body* bodyB = self && self->isActiveAndEnabled() ? self->m_rt.body : nullptr;
    Rigidbody2D* other = j->connectedBody.get();
    b2Body* bodyA = nullptr;
    if (other) bodyA = other->isActiveAndEnabled() ? other->m_rt.body : nullptr;
    // A Box2D joint cannot change its bodies, so any difference means making a new one.
    // builtToWorld remembers whether the joint was made to the world, which keeps that case apart
    // from a connected body that reads as null now.
    if (rt.joint && (rt.builtConnected != other || rt.builtToWorld != (other == nullptr) ||
                     rt.joint->GetBodyB() != bodyB || (other && rt.joint->GetBodyA() != bodyA)))
        DestroyJoint(j);
    if (!rt.joint) {
        // Waits until both bodies exist; this is tried again on each sync. Only a missing body of
        // its own is logged, and the flag is cleared once there is one, so a later loss is logged
        // again.
        if (!bodyB || (other && !bodyA)) {
            if (!bodyB && !rt.loggedNoBody)
                Debug::Log("HingeJoint2D on " + j->name() +
                           ": no enabled Rigidbody2D on its object");
            rt.loggedNoBody = !bodyB;
            return;
        }
        // Box2D asserts on a joint that connects a body with itself.
        if (other == self) {
            if (!rt.loggedSelf)
                Debug::Log("HingeJoint2D on " + j->name() + ": connected to its own body");
            rt.loggedSelf = true;
            return;
        }
        // Still null only when no body is connected: a connected one without a Box2D body returned
        // above.
        if (!bodyA) bodyA = Ground();
        const Vec3 worldAnchor = j->transform().TransformPoint(Vec3(j->anchor));
        if (!Finite(Vec2(worldAnchor))) return;
        b2RevoluteJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorB = bodyB->GetLocalPoint(b2Vec2(worldAnchor.x, worldAnchor.y));
        // Both anchors come from the same world point, so the joint starts with nothing to
        // correct. The result is stored back in connectedAnchor, in the other body's local space
        // or, for a joint to the world, as the world point.
        if (j->autoConfigureConnectedAnchor) {
            def.localAnchorA = bodyA->GetLocalPoint(b2Vec2(worldAnchor.x, worldAnchor.y));
            j->connectedAnchor = other ? Vec2(other->transform().InverseTransformPoint(worldAnchor))
                                       : Vec2(worldAnchor);
        } else {
            const Vec3 wa = other ? other->transform().TransformPoint(Vec3(j->connectedAnchor))
                                  : Vec3(j->connectedAnchor);
            def.localAnchorA = bodyA->GetLocalPoint(b2Vec2(wa.x, wa.y));
        }
        // The angle between the bodies at this moment becomes the joint's zero, and limits count
        // from there. If B stands at 30 degrees and A at 0, limits of -10..10 let B turn between
        // 20 and 40.
        def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
        def.collideConnected = j->enableCollision;
        def.userData.pointer = reinterpret_cast<uintptr_t>(j);
        rt.joint = m_world->CreateJoint(&def);
        rt.builtConnected = other;
        rt.builtToWorld = other == nullptr;
    }
    auto* rev = static_cast<b2RevoluteJoint*>(rt.joint);
    float lo = j->limits.min, hi = j->limits.max;
    // One unusable limit discards both, which leaves the range 0..0.
    if (!Finite(lo) || !Finite(hi)) lo = hi = 0;
    if (lo > hi) {
        // The component's own fields are swapped too, so the message does not repeat on each sync.
        Debug::Log("HingeJoint2D on " + j->name() + ": limits min > max; swapped");
        std::swap(j->limits.min, j->limits.max);
        std::swap(lo, hi);
    }
    // Settings are passed on only when they differ, because changing them wakes the bodies and a
    // joint left alone should let them sleep.
    if (rev->IsLimitEnabled() != j->useLimits) rev->EnableLimit(j->useLimits);
    if (rev->GetLowerLimit() != lo * Mathf::Deg2Rad || rev->GetUpperLimit() != hi * Mathf::Deg2Rad)
        rev->SetLimits(lo * Mathf::Deg2Rad, hi * Mathf::Deg2Rad);
    if (rev->IsMotorEnabled() != j->useMotor) rev->EnableMotor(j->useMotor);
    const float speed = Finite(j->motor.motorSpeed) ? j->motor.motorSpeed * Mathf::Deg2Rad : 0.0f;
    const float torque =
        Finite(j->motor.maxMotorTorque) ? std::max(0.0f, j->motor.maxMotorTorque) : 0.0f;
    if (rev->GetMotorSpeed() != speed) rev->SetMotorSpeed(speed);
    if (rev->GetMaxMotorTorque() != torque) rev->SetMaxMotorTorque(torque);
}

// ------------------------------------------------------------------------------------ stepping

void PhysicsSystem::SyncToWorld() {
    // During a step the world is locked, and creating or moving bodies is not allowed.
    if (m_stepping) return;
    // Bodies come first, because colliders are attached to them and measured in their frames.
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Rigidbody2D* rb = m_bodies[i];
        auto& rt = rb->m_rt;
        if (!rt.body) continue;
        rb->ApplySettings();
        // WriteTransforms and CreateBody record the version they leave behind, so a different one
        // means somebody else changed the transform.
        const unsigned long long version = rb->transform().version();
        if (version != rt.syncedVersion) {
            // Game code moved the transform: the body jumps there.
            const b2Transform pose = PoseOf(rb->transform());
            if (Finite(FromB2(pose.p)) && Finite(pose.q.GetAngle())) {
                const b2Transform& cur = rt.body->GetTransform();
                if (cur.p != pose.p || cur.q.GetAngle() != pose.q.GetAngle()) {
                    rt.body->SetTransform(pose.p, pose.q.GetAngle());
                    rt.body->SetAwake(true);
                }
            } else {
                Debug::Log("Rigidbody2D on " + rb->name() + ": transform is not finite; not moved");
            }
            // Recorded even for a pose that was refused, so the message comes once per change and
            // not on each sync.
            rt.syncedVersion = version;
        }
    }
    for (size_t i = 0; i < m_colliders.size(); ++i) SyncCollider(m_colliders[i]);
    // Cleared only now, after all colliders have had the chance to refilter.
    m_refilterAll = false;
    // Masses follow the colliders, since building or destroying fixtures is what marks them dirty.
    for (Rigidbody2D* rb : m_bodies)
        if (rb->m_rt.body && rb->m_rt.massDirty) rb->ApplyMass();
    // Joints come last, when their bodies exist and stand where they should: the anchors of a new
    // joint are computed from those poses.
    for (size_t i = 0; i < m_joints.size(); ++i) SyncJoint(m_joints[i]);
}

void PhysicsSystem::FixedStep() {
    SyncToWorld();
    const float dt = Time::fixedDeltaTime();
    // Moves and frozen axes: set up velocities for this step.
    for (Rigidbody2D* rb : m_bodies) {
        auto& rt = rb->m_rt;
        b2Body* b = rt.body;
        if (!b || !b->IsEnabled()) continue;
        // The place a frozen axis is put back to in WriteTransforms.
        rt.frozenPosition = FromB2(b->GetPosition());
        // A requested move is made by velocity so that the body meets what is in its way. With 0.1
        // m to go and a dt of 0.02 s it gets 5 m/s for this step. The old velocities are saved
        // here and given back afterwards.
        if (rt.hasMovePosition || rt.hasMoveRotation) {
            rt.savedVelocity = FromB2(b->GetLinearVelocity());
            rt.savedAngularVelocity = b->GetAngularVelocity();
            if (rt.hasMovePosition && dt > 0)
                b->SetLinearVelocity(ToB2((rt.movePosition - FromB2(b->GetPosition())) / dt));
            // The difference is not wrapped: a target of a full turn ahead makes the body turn all
            // the way within the step.
            if (rt.hasMoveRotation && dt > 0)
                b->SetAngularVelocity((rt.moveRotation - b->GetAngle()) / dt);
            b->SetAwake(true);
        }
        // Done after the moves, so a frozen axis also wins over a requested position.
        b2Vec2 v = b->GetLinearVelocity();
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
        b->SetLinearVelocity(v);
    }
    // Box2D calls back from inside Step. While the flag is set SyncToWorld returns at once, so the
    // locked world is not changed.
    m_stepping = true;
    m_world->Step(dt, velocityIterations, positionIterations);
    m_stepping = false;
    // Sensor overlaps must be known before the dispatch, and the transforms written, so that
    // handlers find objects where the step left them.
    UpdateSensorOverlaps();
    WriteTransforms();
    DispatchContacts();
}

void PhysicsSystem::WriteTransforms() {
    // Collected first and written later, because the order in m_bodies says nothing about the
    // hierarchy.
    std::vector<std::pair<int, Rigidbody2D*>> order;
    order.reserve(m_bodies.size());
    for (Rigidbody2D* rb : m_bodies) {
        auto& rt = rb->m_rt;
        b2Body* b = rt.body;
        if (!b || !b->IsEnabled()) continue;
        // Finish moves exactly on target and give back the velocity the move replaced: the
        // linear one after a MovePosition, the angular one after a MoveRotation. The other
        // keeps what the step made of it, so forces and gravity still act on a body that is
        // only being turned (or only being moved).
        if (rt.hasMovePosition || rt.hasMoveRotation) {
            const b2Vec2 p = rt.hasMovePosition ? ToB2(rt.movePosition) : b->GetPosition();
            const float a = rt.hasMoveRotation ? rt.moveRotation : b->GetAngle();
            b->SetTransform(p, a);
            if (rt.hasMovePosition) b->SetLinearVelocity(ToB2(rt.savedVelocity));
            if (rt.hasMoveRotation) b->SetAngularVelocity(rt.savedAngularVelocity);
            rt.hasMovePosition = rt.hasMoveRotation = false;
        }
        const bool fx = HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionX);
        const bool fy = HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionY);
        // Contacts and joints can push a body along a frozen axis despite the zero velocity it
        // started with, so position and velocity are corrected once more.
        if (fx || fy) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            if (fx) {
                p.x = rt.frozenPosition.x;
                v.x = 0;
            }
            if (fy) {
                p.y = rt.frozenPosition.y;
                v.y = 0;
            }
            if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        // The step does not move static bodies, so their transforms are left alone.
        if (b->GetType() == b2_staticBody) continue;
        order.emplace_back(Depth(rb->transform()), rb);
    }
    // Parents first, so writing a parent does not move an already written child.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, rb] : order) {
        b2Body* b = rb->m_rt.body;
        Transform& t = rb->transform();
        const b2Vec2 p = b->GetPosition();
        // Physics knows no depth: z, and below the turns about x and y, are kept from the
        // transform.
        const Vec3 tp = t.position();
        if (tp.x != p.x || tp.y != p.y) t.SetPosition({p.x, p.y, tp.z});
        const Vec3 e = t.eulerAngles();
        const float deg = b->GetAngle() * Mathf::Rad2Deg;
        // A difference this small is only rounding between radians and degrees and is not worth a
        // write.
        if (std::fabs(e.z - deg) > 1e-5f) t.SetEulerAngles({e.x, e.y, deg});
    }
    // Recorded after all the writes, so the next SyncToWorld does not mistake these poses for
    // moves by game code and reset the bodies to them.
    for (Rigidbody2D* rb : m_bodies) rb->m_rt.syncedVersion = rb->transform().version();
    // Colliders on a rigidbody moved along with it and need no new look at their geometry. Dirty
    // ones are left out because they will be rebuilt anyway.
    for (Collider2D* c : m_colliders)
        if (c->m_rt.rigidbody && !c->m_rt.dirty) c->m_rt.syncedVersion = c->transform().version();
}

// ------------------------------------------------------------------------------------ contacts

void PhysicsSystem::ContactBegan(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    PairTouch(ca, cb, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(),
              contact);
}

void PhysicsSystem::ContactEnded(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    PairUntouch(ca, cb, contact);
}

// Adds one contact, or a sensor overlap when contact is null, to the pair of the two colliders.
// However many fixtures touch, there is one Pair, so handlers get a single Enter.
void PhysicsSystem::PairTouch(Collider2D* ca, Collider2D* cb, bool trigger, b2Contact* contact) {
    // The smaller id becomes a, which gives both orders the same key in m_pairs.
    if (ca->m_rt.id > cb->m_rt.id) std::swap(ca, cb);
    Pair& p = m_pairs[{ca->m_rt.id, cb->m_rt.id}];
    // Only the first touch changes the state. If two triangles of a split collider rest on a
    // floor, the second just adds its contact, and the pair ends when both are gone.
    if (p.contacts.empty() && !p.overlap) {
        if (p.state == PairState::Ended) {
            p.state = PairState::Touching;  // left and came back before anyone was told
        } else if (p.state == PairState::EnteredAndEnded) {
            // Parted and met again before the Enter was sent: it goes on as a plain Enter and the
            // parting is never reported.
            p.state = PairState::Entered;
        } else if (!p.a) {
            // An empty a means the entry was just created by the lookup above.
            p.a = ca;
            p.b = cb;
            p.state = PairState::Entered;
            p.trigger = trigger;
            const b2Body* ba = ca->m_rt.body;
            const b2Body* bb = cb->m_rt.body;
            // Kept from the first touch, since by the time handlers run the step has already
            // changed the velocities.
            if (ba && bb)
                p.enterRelativeVelocity = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        }
    }
    if (contact)
        p.contacts.push_back(contact);
    else
        p.overlap = true;
}

// The reverse of PairTouch. The pair itself stays in m_pairs until DispatchContacts has reported
// its end.
void PhysicsSystem::PairUntouch(Collider2D* ca, Collider2D* cb, b2Contact* contact) {
    if (ca->m_rt.id > cb->m_rt.id) std::swap(ca, cb);
    auto it = m_pairs.find({ca->m_rt.id, cb->m_rt.id});
    if (it == m_pairs.end()) return;
    Pair& p = it->second;
    if (contact)
        std::erase(p.contacts, contact);
    else
        p.overlap = false;
    // Nothing holds the pair together any more. If its Enter has not been sent yet, both Enter and
    // Exit are due; otherwise just the Exit.
    if (p.contacts.empty() && !p.overlap)
        p.state = p.state == PairState::Entered ? PairState::EnteredAndEnded : PairState::Ended;
}

namespace {
// Collects the fixtures whose boxes, which Box2D keeps a little larger than the shapes, meet the
// query box. They are candidates, not proven overlaps.
struct OverlapQuery : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};
}  // namespace

// Box2D updates no contact between a static body and a sleeping one, so a collider moved by
// its transform or built anew (a falling item) would pass through a body that came to rest (a
// chef stopped at a wall): wake every body its fixtures now reach.
void PhysicsSystem::WakeBodiesAround(const Collider2D* c) {
    const auto& rt = c->m_rt;
    OverlapQuery q;
    for (b2Fixture* f : rt.fixtures) {
        b2AABB box;
        // Child 0 is enough here, as circles and polygons have just one.
        f->GetShape()->ComputeAABB(&box, rt.ownBody->GetTransform(), 0);
        m_world->QueryAABB(&q, box);
    }
    // The list may name a body several times, because found is not cleared between fixtures; once
    // awake, it is skipped.
    for (b2Fixture* g : q.found) {
        b2Body* other = g->GetBody();
        if (other != rt.ownBody && other->GetType() != b2_staticBody && !other->IsAwake())
            other->SetAwake(true);
    }
}

// Box2D makes contacts only where at least one body is dynamic, so a trigger between kinematic
// bodies, or a kinematic and a static one, would go unnoticed. This finds such pairs after each
// step and feeds the changes to PairTouch and PairUntouch.
void PhysicsSystem::UpdateSensorOverlaps() {
    std::map<std::pair<uint64_t, uint64_t>, std::pair<Collider2D*, Collider2D*>> now;
    OverlapQuery q;
    for (Collider2D* c : m_colliders) {
        b2Body* body = c->m_rt.body;
        // The search starts from kinematic bodies alone; two static colliders are not reported as
        // a pair.
        if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* f : c->m_rt.fixtures) {
            q.found.clear();
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
            m_world->QueryAABB(&q, box);
            for (b2Fixture* g : q.found) {
                b2Body* other = g->GetBody();
                Collider2D* d = ColliderOf(g);
                // Pairs with a dynamic body are Box2D's own; solid pairs are not reported.
                if (!d || d == c || other == body || other->GetType() == b2_dynamicBody) continue;
                if (!f->IsSensor() && !g->IsSensor()) continue;
                if (!PairCollides(c, d)) continue;
                auto key = c->m_rt.id < d->m_rt.id ? std::pair{c->m_rt.id, d->m_rt.id}
                                                   : std::pair{d->m_rt.id, c->m_rt.id};
                // Two kinematic bodies find each other from both sides, and split shapes several
                // times; one entry is enough.
                if (now.count(key)) continue;
                // The query compared only boxes, so the real shapes are tested here. Two circles
                // can have overlapping boxes at the corners without touching.
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                   other->GetTransform()))
                    continue;
                now[key] = {c, d};
            }
        }
    }
    // Compared with the step before: pairs found only then end, pairs found only now begin. Those
    // in both are left alone and get their Stay from DispatchContacts.
    for (auto& [key, cols] : m_overlaps)
        if (!now.count(key)) PairUntouch(cols.first, cols.second, nullptr);
    for (auto& [key, cols] : now)
        if (!m_overlaps.count(key)) PairTouch(cols.first, cols.second, true, nullptr);
    m_overlaps = std::move(now);
}

// Ends the overlaps of a collider that is about to lose its fixtures. If it is being rebuilt
// during FixedStep and still overlaps afterwards, UpdateSensorOverlaps touches the pair again
// before the dispatch, so it goes from Ended back to Touching and handlers notice nothing.
void PhysicsSystem::DropSensorOverlaps(const Collider2D* c) {
    for (auto it = m_overlaps.begin(); it != m_overlaps.end();) {
        if (it->second.first == c || it->second.second == c) {
            PairUntouch(it->second.first, it->second.second, nullptr);
            it = m_overlaps.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
    Phase phase;
    bool trigger;
    // References rather than pointers, because a handler for an earlier event may destroy the
    // collider; they then read as null.
    Ref<Collider2D> a, b;
    Vec2 relativeVelocity;               // b's minus a's
    std::vector<ContactPoint2D> points;  // normals from a towards b
};

// The objects a collider's contacts are told to: its own, and its body's if that is another.
void Receivers(Collider2D& c, std::vector<Ref<GameObject>>& out) {
    out.clear();
    out.emplace_back(&c.gameObject());
    if (Rigidbody2D* rb = c.attachedRigidbody())
        if (&rb->gameObject() != &c.gameObject()) out.emplace_back(&rb->gameObject());
}

template <class F>
void ForEachComponent(GameObject& o, F&& f) {
    // Works on a copy of the list, since a handler may add or remove components. Each one is
    // checked again right before its call, so one that was just destroyed or disabled is skipped.
    std::vector<Ref<Component>> list;
    list.reserve(o.components().size());
    for (auto& c : o.components()) list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.get())
            if (c->isActiveAndEnabled()) f(*c);
}

// Tells one side of the pair about the other; DispatchContacts calls it once for each side.
// Collision data is filled in only for solid pairs, as trigger handlers receive just the other
// collider.
void Deliver(const ContactEvent& e, bool fromA) {
    Collider2D* self = (fromA ? e.a : e.b).get();
    Collider2D* other = (fromA ? e.b : e.a).get();
    // Handlers on the first side may have destroyed either collider before the second side's turn.
    if (!self || !other) return;
    std::vector<Ref<GameObject>> receivers;
    Receivers(*self, receivers);
    Collision2D col;
    if (!e.trigger) {
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other->attachedRigidbody();
        col.otherRigidbody = self->attachedRigidbody();
        col.gameObject = &other->gameObject();
        // Receivers get the other's velocity minus their own. The stored value is b minus a, which
        // is right for a and is negated for b.
        col.relativeVelocity = fromA ? e.relativeVelocity : -e.relativeVelocity;
        col.contacts = e.points;
        // Normals point from a to b: the receiver wants them from the other towards itself.
        if (fromA)
            for (auto& cp : col.contacts) cp.normal = -cp.normal;
    }
    Ref<Collider2D> otherRef(other);
    for (auto& r : receivers) {
        GameObject* o = r.get();
        if (!o) continue;
        ForEachComponent(*o, [&](Component& c) {
            // Looked up again for each component, because the handler called before may have
            // destroyed the other collider.
            Collider2D* oc = otherRef.get();
            if (!oc) return;
            if (e.trigger) {
                if (e.phase == Phase::Enter)
                    c.OnTriggerEnter2D(*oc);
                else if (e.phase == Phase::Stay)
                    c.OnTriggerStay2D(*oc);
                else
                    c.OnTriggerExit2D(*oc);
            } else {
                if (e.phase == Phase::Enter)
                    c.OnCollisionEnter2D(col);
                else if (e.phase == Phase::Stay)
                    c.OnCollisionStay2D(col);
                else
                    c.OnCollisionExit2D(col);
            }
        });
    }
}
}  // namespace

// Turns the pair states into events, moves the states on, and only then calls the handlers.
void PhysicsSystem::DispatchContacts() {
    // Snapshot first: handlers may disable or destroy colliders, which changes the pairs.
    std::vector<ContactEvent> events;
    events.reserve(m_pairs.size());
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        Pair& p = it->second;
        const bool alive = p.a && p.b;
        auto add = [&](Phase ph) {
            ContactEvent e{ph, p.trigger, p.a, p.b, {}, {}};
            // Exit events carry neither points nor velocity, and trigger events never do.
            if (!p.trigger && ph != Phase::Exit) {
                if (ph == Phase::Enter) {
                    e.relativeVelocity = p.enterRelativeVelocity;
                } else {
                    // Stay reports the velocities as they are now, unlike Enter, which uses the
                    // one stored at the first touch.
                    const b2Body* ba = p.a->m_rt.body;
                    const b2Body* bb = p.b->m_rt.body;
                    if (ba && bb)
                        e.relativeVelocity =
                            FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
                }
                for (b2Contact* c : p.contacts) {
                    b2WorldManifold wm;
                    // Computes the contact points in world space from where the bodies stand after
                    // the step.
                    c->GetWorldManifold(&wm);
                    // Box2D's normal points from fixture A to B; ours from collider a to b.
                    const bool flip = ColliderOf(c->GetFixtureA()) != p.a.get();
                    const Vec2 n = flip ? -FromB2(wm.normal) : FromB2(wm.normal);
                    for (int i = 0; i < c->GetManifold()->pointCount; ++i)
                        e.points.push_back({FromB2(wm.points[i]), n, wm.separations[i]});
                }
            }
            events.push_back(std::move(e));
        };
        bool erase = false;
        switch (p.state) {
            case PairState::Entered:
                if (alive) add(Phase::Enter);
                // The Enter is sent once; from the next dispatch on the pair gets a Stay.
                p.state = PairState::Touching;
                break;
            // Sent on each step for as long as the pair touches, whether or not the bodies are
            // asleep.
            case PairState::Touching:
                if (alive) add(Phase::Stay);
                break;
            case PairState::Ended:
                if (alive) add(Phase::Exit);
                erase = true;
                break;
            // The pair touched and parted between two dispatches. Both events are sent, in order,
            // so handlers that count touches stay balanced.
            case PairState::EnteredAndEnded:
                if (alive) {
                    add(Phase::Enter);
                    add(Phase::Exit);
                }
                erase = true;
                break;
        }
        // A pair that lost a collider and has nothing left to hold it would otherwise stay in the
        // map.
        if (!alive && !erase && p.contacts.empty() && !p.overlap) erase = true;
        it = erase ? m_pairs.erase(it) : std::next(it);
    }
    // The walk over m_pairs is finished, so handlers may run queries or destroy objects, both of
    // which can change the map.
    for (const ContactEvent& e : events) {
        // A collider switched off by an earlier handler gets its exit on the next step instead.
        if (!e.a || !e.b) continue;
        if (e.phase != Phase::Exit && (!e.a->isActiveAndEnabled() || !e.b->isActiveAndEnabled()))
            continue;
        Deliver(e, true);
        Deliver(e, false);
    }
}

// ------------------------------------------------------------------------------------- queries

namespace {
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (f->TestPoint(point)) {
            Collider2D* c = ColliderOf(f);
            // A collider split into triangles can report the point more than once but is listed
            // once.
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        }
        return true;
    }
};

struct CircleQuery : b2QueryCallback {
    b2CircleShape circle;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || std::find(out->begin(), out->end(), c) != out->end()) return true;
        // The circle's centre is already a world position, so it is tested without a transform of
        // its own.
        const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity,
                              f->GetBody()->GetTransform())) {
                out->push_back(c);
                break;
            }
        return true;
    }
};

struct RayQuery : b2RayCastCallback {
    // In the order Box2D meets the fixtures, which is not the order along the ray; RaycastAll
    // sorts them.
    std::vector<std::pair<Collider2D*, b2RayCastOutput>> hits;
    std::function<bool(Collider2D*)> accept;
    b2Vec2 p1, p2;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !accept(c)) return -1.0f;  // ignore and go on
        b2RayCastOutput o;
        o.normal = normal;
        o.fraction = fraction;
        hits.emplace_back(c, o);
        return 1.0f;  // keep all: nearest is chosen afterwards
    }
};
}  // namespace

// Ids are unique, so colliders at the same z still have a definite order: id 7 comes before id 4.
std::vector<Collider2D*> PhysicsSystem::SortTopmostFirst(std::vector<Collider2D*> v) const {
    std::stable_sort(v.begin(), v.end(), [](const Collider2D* a, const Collider2D* b) {
        const float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        return a->m_rt.id > b->m_rt.id;
    });
    return v;
}

std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(Vec2 point, int layerMask) {
    std::vector<Collider2D*> found;
    if (!Finite(point)) return found;
    // Walks all bodies, colliders and joints on each query, so that moves since the last step are
    // seen. Many queries in one frame repeat this cost.
    SyncToWorld();
    PointQuery q;
    q.point = ToB2(point);
    q.out = &found;
    b2AABB box;
    // The tree is searched with a box, so the point gets a tiny one. TestPoint then decides
    // exactly.
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    m_world->QueryAABB(&q, box);
    // Layer, trigger and enabled checks come after the search, in the one place the overlap
    // queries and the ray share.
    std::erase_if(found, [&](Collider2D* c) { return !Accepts(c, layerMask); });
    return SortTopmostFirst(std::move(found));
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
    std::vector<Collider2D*> found;
    // A radius of 0 is allowed.
    if (!Finite(point) || !Finite(radius) || radius < 0) {
        Debug::Log("Physics2D.OverlapCircle: bad point or radius; nothing found");
        return found;
    }
    SyncToWorld();
    CircleQuery q;
    q.circle.m_p = ToB2(point);
    q.circle.m_radius = radius;
    q.out = &found;
    b2AABB box;
    box.lowerBound = q.circle.m_p - b2Vec2(radius, radius);
    box.upperBound = q.circle.m_p + b2Vec2(radius, radius);
    m_world->QueryAABB(&q, box);
    std::erase_if(found, [&](Collider2D* c) { return !Accepts(c, layerMask); });
    return SortTopmostFirst(std::move(found));
}

// Gathers what Box2D reports along the ray, adds colliders the ray starts in, sorts by distance
// and keeps one hit per collider.
std::vector<RaycastHit2D> PhysicsSystem::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                    int layerMask) {
    std::vector<RaycastHit2D> out;
    const Vec2 dir = direction.normalized();
    if (!Finite(origin) || !Finite(dir) || dir == Vec2{} || std::isnan(distance) || distance < 0) {
        Debug::Log("Physics2D.Raycast: bad origin, direction or distance; nothing hit");
        return out;
    }
    SyncToWorld();
    // Fractions refer to this cut length. With a distance of 20 a fraction of 0.25 is a hit at 5
    // m; with an infinite distance the same hit has a fraction of 0.00005.
    const float length = std::min(distance, kMaxRay);
    RayQuery q;
    q.accept = [&](Collider2D* c) { return Accepts(c, layerMask); };
    q.p1 = ToB2(origin);
    q.p2 = ToB2(origin + dir * length);
    // Box2D asserts on a ray without length. With distance 0 only the colliders around the origin
    // can be found, below.
    if (length > 0) m_world->RayCast(&q, q.p1, q.p2);
    for (auto& [c, o] : q.hits) {
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.fraction = o.fraction;
        h.distance = o.fraction * length;
        h.point = origin + dir * h.distance;
        h.normal = FromB2(o.normal);
        out.push_back(h);
    }
    // Box2D does not report shapes the ray starts in.
    if (queriesStartInColliders) {
        for (Collider2D* c : OverlapPointAll(origin, layerMask)) {
            bool listed = false;
            for (auto& h : out) listed = listed || h.collider.get() == c;
            if (listed) continue;
            RaycastHit2D h;
            h.collider = c;
            h.rigidbody = c->attachedRigidbody();
            h.point = origin;
            // No surface was crossed, so the normal just points back along the ray. Distance and
            // fraction keep their 0, which sorts these hits to the front.
            h.normal = -dir;
            out.push_back(h);
        }
    }
    // Stable, so colliders that all contain the origin keep the topmost-first order of
    // OverlapPointAll.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction < b.fraction;
    });
    // One hit per collider (a split polygon may report several): the nearest.
    std::vector<RaycastHit2D> unique;
    for (auto& h : out) {
        bool seen = false;
        for (auto& u : unique) seen = seen || u.collider.get() == h.collider.get();
        if (!seen) unique.push_back(h);
    }
    return unique;
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto all = RaycastAll(origin, direction, distance, layerMask);
    // The front is the nearest hit. The whole list is built to get it, so this costs as much as
    // RaycastAll.
    return all.empty() ? RaycastHit2D{} : all.front();
}

// ------------------------------------------------------------------------------------ pointers

Vec2 PhysicsSystem::MainCameraScreenToWorld(Vec2 s) {
    if (const Camera* cam = Camera::main()) return Vec2(cam->ScreenToWorldPoint(Vec3(s)));
    return DefaultScreenToWorld(s);
}

// Used without a main camera: a view 10 units high around the origin. On a screen of 800 by 600 a
// pixel is 1/60 unit, so (400, 300) is (0, 0) and the corner (800, 600) is about (6.67, 5). The
// lower bound of 1 avoids dividing by zero.
Vec2 PhysicsSystem::DefaultScreenToWorld(Vec2 s) {
    const float h = static_cast<float>(std::max(1, Screen::height()));
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float unitsPerPixel = 10.0f / h;
    return {(s.x - w / 2) * unitsPerPixel, (s.y - h / 2) * unitsPerPixel};
}

namespace {
enum class Mouse { Down, Up, UpAsButton };
// Reaches the components on the collider's own object only; unlike contacts, these calls do not go
// to the object of its rigidbody.
void SendMouse(Collider2D& c, Mouse m) {
    ForEachComponent(c.gameObject(), [m](Component& comp) {
        if (m == Mouse::Down)
            comp.OnMouseDown();
        else if (m == Mouse::Up)
            comp.OnMouseUp();
        else
            comp.OnMouseUpAsButton();
    });
}
}  // namespace

// Turns touches into mouse calls. m_presses remembers per finger which collider it went down on,
// so the Up goes to that collider wherever the finger is lifted.
void PhysicsSystem::HandlePointers() {
    const std::vector<Touch> touches = Input::touches();  // handlers may feed input
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            // A touch that begins on the UI starts no press, so its end finds no entry and sends
            // nothing either.
            const bool ui = pointerOverUI ? pointerOverUI(t.position)
                                          : EventSystem::IsPointerOverUI(t.position);
            if (ui) continue;
            const Vec2 world =
                screenToWorld ? screenToWorld(t.position) : MainCameraScreenToWorld(t.position);
            const auto hits = OverlapPointAll(world, Physics2D::DefaultRaycastLayers);
            if (hits.empty()) continue;
            // Drops a press of the same finger whose end never arrived, so there is one entry per
            // finger.
            std::erase_if(m_presses, [&](const PressState& p) { return p.fingerId == t.fingerId; });
            m_presses.push_back({t.fingerId, Ref<Collider2D>(hits.front())});
            SendMouse(*hits.front(), Mouse::Down);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            auto it = std::find_if(m_presses.begin(), m_presses.end(),
                                   [&](const PressState& p) { return p.fingerId == t.fingerId; });
            if (it == m_presses.end()) continue;
            // The reference is copied and the entry erased before any handler runs: a handler that
            // leads to SceneUnloading would clear m_presses and invalidate the iterator.
            Ref<Collider2D> pressed = it->collider;
            m_presses.erase(it);
            if (!pressed) continue;
            SendMouse(*pressed, Mouse::Up);
            // A canceled touch gets its Up but is no click. The collider is checked again because
            // its own Up handler may have destroyed it.
            if (t.phase != TouchPhase::Ended || !pressed) continue;
            const Vec2 world =
                screenToWorld ? screenToWorld(t.position) : MainCameraScreenToWorld(t.position);
            const auto hits = OverlapPointAll(world, Physics2D::DefaultRaycastLayers);
            // Counts as a click only if the pressed collider is still the topmost one under the
            // finger.
            if (!hits.empty() && hits.front() == pressed.get())
                SendMouse(*pressed, Mouse::UpAsButton);
        }
    }
}

void PhysicsSystem::Update() {
    HandlePointers();
}

void PhysicsSystem::SceneUnloading() {
    // Set on the world directly, which wakes no bodies, unlike SetGravity. The layer matrix is
    // left as it is.
    m_world->SetGravity(b2Vec2(0.0f, -9.81f));
    // Fingers still down will not send an Up to a collider of the scene being left.
    m_presses.clear();
}

}  // namespace engine

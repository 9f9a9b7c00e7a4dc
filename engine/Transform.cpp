/*
 * Keeps a tree of transforms in which the local values are stored and the world matrix is rebuilt
 * on demand. Local setters end in Invalidate(), which marks the whole subtree dirty; the next
 * localToWorldMatrix() call recomputes what it needs through the parents. World setters first
 * convert their argument into the parent's space and then use the local setters.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace engine {
namespace {
// One counter serves all transforms, so an invalidation never hands out a number that an earlier
// one used.
unsigned long long g_versionCounter = 1;
}

void Transform::Invalidate() {
    // World matrices of the whole subtree depend on this one.
    m_dirty = true;
    m_version = ++g_versionCounter;
    // Children are visited even if this node was already dirty; stopping early would leave their
    // versions unchanged for caches that compare them.
    for (Transform* c : m_children) c->Invalidate();
}

unsigned long long Transform::version() const { return m_version; }

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    Invalidate();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
    m_localEuler = e;
    Invalidate();
}
void Transform::SetLocalScale(Vec3 s) {
    m_localScale = s;
    Invalidate();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (m_dirty) {
        Mat4 local = Mat4::TRS(m_localPosition, m_localEuler, m_localScale);
        // The local matrix acts on a point first, then the parent's. The recursion climbs only as
        // far as the nearest clean ancestor.
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_world;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}
void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}
Vec3 Transform::eulerAngles() const {
    return m_parent ? m_parent->eulerAngles() + m_localEuler : m_localEuler;
}
void Transform::SetEulerAngles(Vec3 e) {
    // Inverse of the sum in eulerAngles(): under a parent turned 30 about z, asking for 45 stores
    // 15.
    SetLocalEulerAngles(m_parent ? e - m_parent->eulerAngles() : e);
}
Vec3 Transform::lossyScale() const {
    return m_parent ? Vec3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

void Transform::Translate(Vec3 d, Space space) {
    if (space == Space::World) {
        SetPosition(position() + d);
    } else {
        // Along own axes, ignoring scale.
        SetPosition(position() + right() * d.x + up() * d.y +
                    TransformDirection({0, 0, 1}).normalized() * d.z);
    }
}
void Transform::Rotate(Vec3 euler) { SetLocalEulerAngles(m_localEuler + euler); }
Vec3 Transform::right() const { return TransformDirection({1, 0, 0}).normalized(); }
Vec3 Transform::up() const { return TransformDirection({0, 1, 0}).normalized(); }

void Transform::DetachChild(Transform* c) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), c), m_children.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::Log("cannot parent " + m_owner->name + " to itself or a descendant");
        return;
    }
    // Read before relinking, because these getters go through m_parent and would otherwise answer
    // for the new parent.
    const Vec3 wp = position(), we = eulerAngles(), ws = lossyScale();
    if (m_parent) m_parent->DetachChild(this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        m_localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
        m_localEuler = parent ? we - parent->eulerAngles() : we;
        const Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. A parent
        // scale of 0 cannot be divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Needed even when the local values are kept, since the world matrix now hangs on another
    // parent.
    Invalidate();
    m_owner->HierarchyChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}
Transform* Transform::GetChild(int i) const {
    return (i >= 0 && i < childCount()) ? m_children[static_cast<size_t>(i)] : nullptr;
}
// Resolves one path segment per round among the direct children of the current node: "A/B" finds A
// below this transform, then B below A. Among siblings of equal name the first in order wins, and
// an empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->m_owner->name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}
bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}
int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}
void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    // Taking the child out first makes the index a position among the remaining siblings: moving A
    // to 1 in A, B, C gives B, A, C. The clamp turns an index past the end into the last place.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}
void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

}  // namespace engine

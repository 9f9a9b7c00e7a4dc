#pragma once
// Position, Euler rotation (degrees) and scale of an object, local to its parent, with the
// parent/child hierarchy. World values are derived from the chain of parents and cached.
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    Vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    /// Euler angles in degrees, applied z, then x, then y.
    Vec3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s);

    /// World position.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    /// World rotation as Euler angles: the sum along the parent chain (exact for turns about z).
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);
    /// World scale: the product of local scales along the chain.
    Vec3 lossyScale() const;

    /// Moves by `d`, along the object's own axes (Space::Self) or the world's.
    void Translate(Vec3 d, Space space = Space::Self);
    /// Adds Euler angles to the local rotation.
    void Rotate(Vec3 euler);
    /// The object's x and y axes in world space (unit length).
    Vec3 right() const;
    Vec3 up() const;

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    Transform* parent() const { return m_parent; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    /// Parenting to oneself or to a descendant is refused with a log line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    /// The i-th child, or nullptr when out of range.
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return m_children; }
    /// A descendant by name or by path "A/B/C" relative to this transform (active or not).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// Bumped whenever this transform's world matrix may have changed (for caches).
    unsigned long long version() const;

private:
    friend class GameObject;
    friend class Engine;
    void Invalidate();
    void DetachChild(Transform* c);

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{};
    Vec3 m_localEuler{};
    Vec3 m_localScale{1, 1, 1};
    mutable Mat4 m_world;
    mutable bool m_dirty = true;
    mutable unsigned long long m_version = 1;
};

}  // namespace engine

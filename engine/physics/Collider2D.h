#pragma once
// Base of the 2D colliders: a shape on an object that touches, triggers and can be found by
// queries and presses. A collider belongs to the nearest Rigidbody2D on its object or a parent
// (its attachedRigidbody); without one it is static, fixed where its transform puts it.
// Fixtures exist only while the collider is enabled on an active object. The transform's scale
// applies to the shape; `offset` is in the object's local (scaled) space.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Pressable.h"
#include "engine/physics/Bounds.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component, public Pressable {
  public:
    bool isTrigger = false;   // reports overlaps (OnTrigger...) instead of colliding
    Vec2 offset;              // metres, the shape's centre in the object's local space
    float friction = 0.4f;    // Coulomb friction coefficient, 0 and up
    float bounciness = 0.0f;  // restitution, 0 (no bounce) to 1

    Collider2D() = default;
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    /// The body it moves with, or nullptr when static.
    Rigidbody2D* attachedRigidbody() const;
    /// World-space box around the shape (zero when disabled or inactive).
    Bounds bounds() const;
    /// Whether the world point (metres) lies inside the shape.
    bool OverlapPoint(Vec2 point) const;
    /// Whether the collider has live fixtures in the world now.
    bool hasFixtures() const { return !m_rt.fixtures.empty(); }

    // Pressable: a script's press is a tap on the object.
    bool CanPress() const override;
    /// Delivers OnMouseDown, OnMouseUp and OnMouseUpAsButton to the object's components.
    void Press() override;

    void OnEnable() override;
    void OnDisable() override;

    /// Geometry in the object's local space (before scale): one circle or polygons.
    struct LocalShape {
        bool circle = false;
        Vec2 center;               // circle centre
        float radius = 0;          // circle radius
        std::vector<Vec2> points;  // polygon outline (any winding; may be concave)
    };

  protected:
    /// The shape in local space; the base applies the transform.
    virtual LocalShape Shape() const = 0;
    /// The fields that define the shape, to notice when game code changes them.
    virtual void ShapeKey(std::vector<float>& out) const = 0;

  private:
    friend class PhysicsSystem;

    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        PhysicsSystem* system = nullptr;
        size_t slot = 0;
        unsigned long long id = 0;  // unique per enable, for contact pairs
        std::vector<b2Fixture*> fixtures;
        b2Body* body = nullptr;            // the body the fixtures are on
        b2Body* ownBody = nullptr;         // static body of its own when there is no rigidbody
        Rigidbody2D* rigidbody = nullptr;  // the attachedRigidbody the fixtures were built for
        bool dirty = true;
        unsigned long long syncedVersion = 0;
        std::vector<float> builtKey;
        std::vector<float> builtGeometry;  // body-local numbers of the built shapes
        bool builtTrigger = false;
        int builtLayer = -1;
        float builtFriction = -1, builtBounciness = -1;
        bool loggedDegenerate = false, loggedMissing = false;
    };

    Runtime m_rt;
};

}  // namespace engine

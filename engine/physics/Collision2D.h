#pragma once
// What a collision handler is told about a contact between two solid colliders.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

/// One point of a contact manifold.
struct ContactPoint2D {
    Vec2 point;            // metres, world space
    Vec2 normal;           // unit, pointing from the other collider towards the receiving one
    float separation = 0;  // metres; negative when the shapes overlap
};

/// Passed to OnCollisionEnter2D/Stay2D/Exit2D. Seen from the receiving object: `collider` is
/// the other one, `otherCollider` the receiver's own. Valid during the call; every reference
/// in it is a Ref, so a copy kept longer reads as absent once its target is gone.
struct Collision2D {
    Ref<Collider2D> collider;              // the other object's collider
    Ref<Collider2D> otherCollider;         // the receiving object's collider
    Ref<Rigidbody2D> rigidbody;            // the other collider's body (null if it is static)
    Ref<Rigidbody2D> otherRigidbody;       // the receiver's body (null if static)
    Ref<GameObject> gameObject;            // the other collider's object
    Vec2 relativeVelocity;                 // m/s, other body's velocity minus the receiver's
    std::vector<ContactPoint2D> contacts;  // empty on exit
};

}  // namespace engine

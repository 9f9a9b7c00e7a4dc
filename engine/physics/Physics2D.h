#pragma once
// Physics as game code reaches it: gravity, the layer collision matrix and queries against the
// current engine's PhysicsSystem. Without a PhysicsSystem the queries find nothing (and say so
// once in the log). Colliders returned are valid during this frame; hold them with Ref<>.
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class PhysicsSystem;

/// The result of a ray cast; reads as false when nothing was hit.
struct RaycastHit2D {
    Ref<Collider2D> collider;    // what was hit
    Ref<Rigidbody2D> rigidbody;  // its body, if it has one
    Vec2 point;                  // metres, world space
    Vec2 normal;                 // unit surface normal at the point
    float distance = 0;          // metres from the origin
    float fraction = 0;          // distance / the ray's length
    explicit operator bool() const { return collider.get() != nullptr; }
};

class Physics2D {
  public:
    /// Every layer.
    static constexpr int AllLayers = -1;
    /// The layer that queries skip by default ("Ignore Raycast").
    static constexpr int IgnoreRaycastLayer = 2;
    /// The default mask of queries: every layer but IgnoreRaycastLayer.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Gravity in m/s² (default (0, -9.81), restored when a scene is left).
    static Vec2 gravity();
    static void SetGravity(Vec2 g);

    /// Whether queries also find trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Whether a ray starting inside a collider hits it at distance 0 (default true).
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool hit);

    /// Stops (or restores) contacts between objects on layers a and b (0..31).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Stops (or restores) contacts between the two colliders alone, whatever their layers.
    /// Holds while both stay enabled; disabling either one forgets the pair.
    static void IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    /// The nearest collider on `layerMask` along the ray from `origin` towards `direction`,
    /// at most `distance` metres away.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    /// Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = Infinity,
                                                int layerMask = DefaultRaycastLayers);
    /// The topmost collider (lowest z, then the most recently enabled) containing the point.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers);
    /// Every collider containing the point, topmost first.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    int layerMask = DefaultRaycastLayers);
    /// Every collider overlapping the circle (metres), topmost first.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                     int layerMask = DefaultRaycastLayers);
    /// The topmost collider overlapping the circle, or nullptr.
    static Collider2D* OverlapCircle(Vec2 point, float radius,
                                     int layerMask = DefaultRaycastLayers);
    /// Whether any collider (of any layer; triggers as queriesHitTriggers says) lies at the
    /// world point (metres), for taps.
    static bool AnyColliderAt(Vec2 world);

  private:
    static PhysicsSystem* System();
};

}  // namespace engine

#pragma once
// The physics world: owns the Box2D world and every body, fixture and joint in it. Rigidbody2D,
// the colliders and HingeJoint2D register here while enabled. Add one to the engine:
//     engine.AddSubsystem(std::make_unique<PhysicsSystem>());
// Each fixed step (0.02 s): fields and transforms changed by game code are carried into the
// world, the world steps, body poses go back to the transforms, and then, outside the step,
// trigger and collision contacts are delivered to the components of both objects (so handlers
// may create and destroy objects freely).
// Each frame (Update) touches that begin on a collider send OnMouseDown to its object's
// components, and their release OnMouseUp (and OnMouseUpAsButton over the same collider).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Subsystem.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace engine {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
class GameObject;

class PhysicsSystem : public Subsystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // World settings.
    /// Gravity in m/s²; (0, -9.81) unless a scene sets another (it goes back to the default
    /// when a scene is left).
    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    bool queriesHitTriggers = true;       // queries find trigger colliders too
    bool queriesStartInColliders = true;  // a ray starting inside a collider hits it
    int velocityIterations = 8;           // solver iterations per step
    int positionIterations = 3;

    // Layer collision matrix (layers 0..31; out-of-range layers are refused with a log line).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Pairs of colliders that never touch (see Physics2D::IgnoreCollision).
    void IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;

    // Pointer hooks. The press handling converts screen pixels (from the bottom left) to world
    // metres with `screenToWorld` and skips presses the user interface takes (`pointerOverUI`).
    // Unset, they are Camera::main()'s conversion (DefaultScreenToWorld without a camera) and
    // EventSystem::IsPointerOverUI; set them for another camera or UI.
    std::function<Vec2(Vec2 screenPixels)> screenToWorld;
    std::function<bool(Vec2 screenPixels)> pointerOverUI;
    /// Camera::main()'s conversion, or DefaultScreenToWorld when there is no camera.
    static Vec2 MainCameraScreenToWorld(Vec2 screenPixels);
    /// An orthographic camera at the origin showing 10 metres of height (size 5) on Screen.
    static Vec2 DefaultScreenToWorld(Vec2 screenPixels);

    // Queries (see Physics2D for the contracts).
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                         int layerMask);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask);

    /// Carries changed fields and transforms into the world now (done before every step and
    /// query; call it to read fresh fixtures without stepping).
    void SyncToWorld();
    /// The Box2D world, for what this wrapper does not cover. Do not destroy what it owns.
    b2World* world() { return m_world.get(); }
    /// Number of live Box2D bodies (rigidbodies, static colliders and the world anchor).
    int bodyCount() const;

    // Subsystem.
    void FixedStep() override;
    void Update() override;
    /// Gravity goes back to the default for the next scene.
    void SceneUnloading() override;

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;
    struct Callbacks;

    enum class PairState { Entered, Touching, Ended, EnteredAndEnded };
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower id
        std::vector<b2Contact*> contacts;
        bool overlap = false;  // found by the kinematic sensor pass (Box2D skips those pairs)
        PairState state = PairState::Entered;
        bool trigger = false;
        Vec2 enterRelativeVelocity;  // b's velocity minus a's when the contact began
    };
    struct PressState {
        int fingerId = 0;
        Ref<Collider2D> collider;
    };

    // Registration by components.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddJoint(HingeJoint2D* j);
    void RemoveJoint(HingeJoint2D* j);

    void CreateBody(Rigidbody2D* rb);
    void DestroyBody(Rigidbody2D* rb);
    void RebuildCollider(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    void SyncCollider(Collider2D* c);
    void WakeBodiesAround(const Collider2D* c);
    void SyncJoint(HingeJoint2D* j);
    void DestroyJoint(HingeJoint2D* j);
    void WriteTransforms();
    void DispatchContacts();
    void HandlePointers();
    b2Body* Ground();
    bool LayerCollides(int a, int b) const;
    // Whether two colliders may touch: their layers and the ignored pairs.
    bool PairCollides(const Collider2D* a, const Collider2D* b) const;
    bool Accepts(const Collider2D* c, int layerMask) const;
    std::vector<Collider2D*> SortTopmostFirst(std::vector<Collider2D*> v) const;

    // Contact bookkeeping from Box2D's callbacks (during the step or a fixture's destruction).
    void ContactBegan(b2Contact* contact);
    void ContactEnded(b2Contact* contact);
    // A pair starts or stops touching through `contact` (null: a sensor overlap of our own).
    void PairTouch(Collider2D* a, Collider2D* b, bool trigger, b2Contact* contact);
    void PairUntouch(Collider2D* a, Collider2D* b, b2Contact* contact);
    // Box2D makes no contacts between two non-dynamic bodies; a trigger on a kinematic body
    // must still see other kinematic and static colliders, so those overlaps are found here.
    void UpdateSensorOverlaps();
    void DropSensorOverlaps(const Collider2D* c);

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<Callbacks> m_callbacks;
    b2Body* m_ground = nullptr;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<HingeJoint2D*> m_joints;
    std::map<std::pair<uint64_t, uint64_t>, Pair> m_pairs;
    std::map<std::pair<uint64_t, uint64_t>, std::pair<Collider2D*, Collider2D*>> m_overlaps;
    std::vector<PressState> m_presses;
    std::vector<float> m_keyScratch;
    uint32_t m_ignore[32] = {};  // bit b of m_ignore[a]: layers a and b do not collide
    std::set<std::pair<uint64_t, uint64_t>> m_ignorePairs;  // collider ids, smaller first
    bool m_refilterAll = false;
    bool m_stepping = false;
    uint64_t m_nextColliderId = 1;
};

}  // namespace engine

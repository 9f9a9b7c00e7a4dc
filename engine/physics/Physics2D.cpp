/*
 * Forwards static calls to the PhysicsSystem of the current engine, which is looked up again on
 * each call, so no pointer goes stale when the engine changes. Without a system the setters do
 * nothing, the getters return fixed defaults and the queries return empty results. The queries for
 * a single collider take the front of the list that the matching "All" query returns, so they
 * depend on its topmost-first order.
 */
#include "engine/physics/Physics2D.h"

#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

PhysicsSystem* Physics2D::System() {
    Engine* e = Engine::Current();
    PhysicsSystem* s = e ? e->GetSubsystem<PhysicsSystem>() : nullptr;
    // Lives as long as the process: a later engine without a PhysicsSystem is not logged again.
    static bool logged = false;
    if (!s && !logged) {
        Debug::Log("Physics2D: no PhysicsSystem in the engine; queries find nothing");
        logged = true;
    }
    return s;
}

Vec2 Physics2D::gravity() {
    PhysicsSystem* s = System();
    // The fallback equals the gravity a new PhysicsSystem starts with.
    return s ? s->gravity() : Vec2{0.0f, -9.81f};
}
void Physics2D::SetGravity(Vec2 g) {
    if (PhysicsSystem* s = System()) s->SetGravity(g);
}
bool Physics2D::queriesHitTriggers() {
    PhysicsSystem* s = System();
    return s ? s->queriesHitTriggers : true;
}
void Physics2D::SetQueriesHitTriggers(bool hit) {
    if (PhysicsSystem* s = System()) s->queriesHitTriggers = hit;
}
bool Physics2D::queriesStartInColliders() {
    PhysicsSystem* s = System();
    return s ? s->queriesStartInColliders : true;
}
void Physics2D::SetQueriesStartInColliders(bool hit) {
    if (PhysicsSystem* s = System()) s->queriesStartInColliders = hit;
}
void Physics2D::IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (PhysicsSystem* s = System()) s->IgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    PhysicsSystem* s = System();
    return s && s->GetIgnoreCollision(a, b);
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsSystem* s = System()) s->IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = System();
    return s && s->GetIgnoreLayerCollision(a, b);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    PhysicsSystem* s = System();
    return s ? s->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                int layerMask) {
    PhysicsSystem* s = System();
    return s ? s->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    // Finds and sorts all hits before keeping one, so it costs as much as the list query.
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    PhysicsSystem* s = System();
    return s ? s->OverlapPointAll(point, layerMask) : std::vector<Collider2D*>{};
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
    PhysicsSystem* s = System();
    return s ? s->OverlapCircleAll(point, radius, layerMask) : std::vector<Collider2D*>{};
}
Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}
bool Physics2D::AnyColliderAt(Vec2 world) {
    // AllLayers is passed because the default mask, ~(1 << 2) = -5, would leave out layer 2.
    return OverlapPoint(world, AllLayers) != nullptr;
}

}  // namespace engine

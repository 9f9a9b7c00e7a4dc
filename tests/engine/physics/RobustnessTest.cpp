/*
 * Runs a seeded random stress test of the physics: each round builds a fresh engine with thirty
 * objects, then alternates ticks with at most one random edit per frame. One generator drives
 * scenes and edits, another drives the contact handlers. Objects are held through Ref handles,
 * which the frame loop tests before use, because a handler or an earlier edit may have destroyed
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {
// Shared by all handlers and not reseeded between rounds, so a round's handler choices depend on
// the callbacks of the rounds before it. To replay a late round, run the earlier ones too.
std::mt19937 g2(7);

// Contact handlers that change the world the way game code may.
struct Chaos : Component {
    void Hit(GameObject& other) {
        switch (g2() % 6) {
            case 0:
                Destroy(&other);
                break;
            case 1:
                other.SetActive(false);
                break;
            // The new circle starts at this object's own position, so it is likely to overlap at
            // once. It never enters the test's list, so the edits and the finite check don't reach
            // it.
            case 2: {
                auto* o = NewObject("spawn");
                o->transform().SetPosition(transform().position());
                o->AddComponent<CircleCollider2D>();
                o->AddComponent<Rigidbody2D>();
                break;
            }
            case 3:
                if (auto* c = other.GetComponent<Collider2D>()) c->isTrigger = !c->isTrigger;
                break;
            // Removes only the body; the collider stays on the object.
            case 4:
                if (auto* rb = other.GetComponent<Rigidbody2D>()) Destroy(rb);
                break;
            case 5:
                // The other object may already be an ancestor of this one, so this can also ask
                // for a cycle.
                other.transform().SetParent(&gameObject().transform());
                break;
        }
    }
    void OnTriggerEnter2D(Collider2D& o) override { Hit(o.gameObject()); }
    void OnTriggerStay2D(Collider2D& o) override {
        // Stay callbacks repeat while the overlap lasts, so only about one in twenty acts.
        if (g2() % 20 == 0) Hit(o.gameObject());
    }
    // Reading the name touches the collider, so one freed too early would be accessed here.
    void OnTriggerExit2D(Collider2D& o) override { (void)o.name(); }
    void OnCollisionEnter2D(Collision2D& c) override {
        if (c.gameObject) Hit(*c.gameObject);
    }
    void OnCollisionStay2D(Collision2D& c) override {
        if (c.gameObject && g2() % 30 == 0) Hit(*c.gameObject);
    }
};
}  // namespace

// Random scenes (odd shapes, scales, masses, joints, layers) shaken by random edits and by
// contact handlers that destroy, deactivate, spawn and re-parent: nothing may abort (Box2D
// asserts are on) or touch freed memory, and every body stays finite.
TEST(PhysicsRobustness, RandomScenesAndChaoticHandlersNeverAbort) {
    // Seeded once for all rounds: adding or removing a single draw changes every later scene.
    std::mt19937 rng(1);
    auto U = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    for (int round = 0; round < 100; ++round) {
        Engine eng;
        eng.AddSubsystem(std::make_unique<PhysicsSystem>());
        std::vector<Ref<GameObject>> objs;
        for (int i = 0; i < 30; ++i) {
            auto* o = NewObject("o");
            o->transform().SetPosition({U(-5, 5), U(-5, 5)});
            // About one object in five gets an x scale of zero, and negative values mirror the
            // shape.
            o->transform().SetLocalScale({U(-2, 2) * (rng() % 5 == 0 ? 0 : 1), U(-2, 2), 1});
            o->transform().SetEulerAngles({0, 0, U(-180, 180)});
            int k = rng() % 3;
            if (k == 0)
                o->AddComponent<BoxCollider2D>()->size = {U(-1, 2), U(0, 2)};
            else if (k == 1)
                o->AddComponent<CircleCollider2D>()->radius = U(-0.5f, 1);
            else {
                auto* p = o->AddComponent<PolygonCollider2D>();
                // Drops any starting points, so the count below, 0 to 11, is the real one: empty,
                // two-point and self-crossing outlines all occur.
                p->points.clear();
                int n = rng() % 12;
                for (int j = 0; j < n; ++j) p->points.push_back({U(-1, 1), U(-1, 1)});
            }
            o->GetComponent<Collider2D>()->isTrigger = rng() % 4 == 0;
            if (rng() % 3 == 0) o->AddComponent<Chaos>();
            if (rng() % 2) {
                auto* rb = o->AddComponent<Rigidbody2D>();
                rb->bodyType = static_cast<RigidbodyType2D>(rng() % 3);
                rb->mass = U(-1, 3);
                if (rng() % 3 == 0 && !objs.empty()) {
                    auto* j = o->AddComponent<HingeJoint2D>();
                    // The new object is not in the list yet, so it can't pick itself; a target
                    // without a body gives null.
                    j->connectedBody = objs[rng() % objs.size()]->GetComponent<Rigidbody2D>();
                    j->useLimits = rng() % 2;
                    // The two limits are drawn independently, so the first can exceed the second,
                    // such as 60 and -20.
                    j->limits = {U(-90, 90), U(-90, 90)};
                }
            }
            if (rng() % 3 == 0 && !objs.empty() && objs.back())
                o->transform().SetParent(&objs.back()->transform());
            objs.emplace_back(o);
        }
        for (int f = 0; f < 120; ++f) {
            for (auto& r : objs) {
                Rigidbody2D* rb = r ? r->GetComponent<Rigidbody2D>() : nullptr;
                if (rb) {
                    ASSERT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
                }
            }
            eng.Tick(1.0 / 60);
            // A reference is enough because the list isn't resized during the frames.
            auto& o = objs[rng() % objs.size()];
            if (!o) continue;
            switch (rng() % 9) {
                case 0:
                    o->SetActive(!o->activeSelf());
                    break;
                case 1:
                    Destroy(o.get());
                    break;
                case 2:
                    o->transform().SetLocalScale({U(-2, 2), U(-2, 2), 0});
                    break;
                case 3:
                    if (auto* rb = o->GetComponent<Rigidbody2D>())
                        rb->AddForce({U(-1e4, 1e4), U(-1e4, 1e4)}, ForceMode2D::Impulse);
                    break;
                case 4:
                    // Draws of 4 to 39 give layers 0 to 35; smaller draws wrap in unsigned
                    // arithmetic before the conversion to the layer's type.
                    o->layer = rng() % 40 - 4;
                    break;
                case 5:
                    if (auto* c = o->GetComponent<Collider2D>()) c->SetEnabled(!c->enabled());
                    break;
                case 6:
                    // Radius and ray length may be negative; the results are dropped, as only
                    // surviving the query matters.
                    Physics2D::OverlapCircleAll({U(-5, 5), U(-5, 5)}, U(-1, 3));
                    Physics2D::Raycast({U(-5, 5), U(-5, 5)}, {U(-1, 1), U(-1, 1)}, U(-1, 20));
                    break;
                case 8:
                    eng.DestroyImmediate(o.get());
                    break;
                case 7:
                    if (auto* rb = o->GetComponent<Rigidbody2D>())
                        rb->MovePosition({U(-5, 5), U(-5, 5)});
                    break;
            }
        }
    }
}

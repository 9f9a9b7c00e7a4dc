#pragma once
// A physics world in a fresh engine, and builders for the bodies the tests drop and push.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {
using namespace engine;

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::Clear(); }

    /// A box collider object; with a dynamic Rigidbody2D when `body` is set.
    GameObject* Box(const std::string& name, Vec2 pos, Vec2 size = {1, 1}, bool body = false,
                    int layer = 0) {
        GameObject* o = NewObject(name);
        o->layer = layer;
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider2D>()->size = size;
        if (body) o->AddComponent<Rigidbody2D>();
        return o;
    }
    GameObject* Circle(const std::string& name, Vec2 pos, float radius, bool body = false,
                       int layer = 0) {
        GameObject* o = NewObject(name);
        o->layer = layer;
        o->transform().SetPosition(pos);
        o->AddComponent<CircleCollider2D>()->radius = radius;
        if (body) o->AddComponent<Rigidbody2D>();
        return o;
    }
    /// Runs `n` fixed steps exactly (frames of one fixed step each).
    void Steps(int n) { eng.RunFrames(n, 0.02); }

    Engine eng;
    PhysicsSystem* phys = eng.AddSubsystem(std::make_unique<PhysicsSystem>());
};

}  // namespace physics_test

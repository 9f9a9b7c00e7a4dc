#pragma once
// A fresh world for flappy game tests (see GameFixture): an engine with input, physics
// (presses through the main camera) and a small headless screen, the flappy scenes and
// templates, and the flappy's class-wide score back at 0.
#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "games/flappy/FlappyScenes.h"
#include "games/flappy/GameManagerFlappy.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class FlappyFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        flappy::GameManagerFlappy::score = 0;
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        auto* physics = eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        physics->screenToWorld = [](engine::Vec2 s) {
            if (engine::Camera* cam = engine::Camera::main()) {
                const engine::Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
                return engine::Vec2{w.x, w.y};
            }
            return engine::PhysicsSystem::DefaultScreenToWorld(s);
        };
        // A small screen keeps drawing cheap; the scenes make it landscape.
        eng->AddSubsystem(engine::Renderer::CreateHeadless(180, 320));
        flappy::RegisterScenes(*eng);
    }
    void TearDown() override {
        GameFixture::TearDown();
        flappy::GameManagerFlappy::score = 0;
    }
    /// A tap (press, then release a frame later) at a world point, through the main camera.
    void TapWorld(engine::Vec2 world) {
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        const engine::Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        input->PointerDown(0, {s.x, s.y});
        eng->Tick(1.0 / 60);
        input->PointerUp(0, {s.x, s.y});
    }

    engine::InputSystem* input = nullptr;
};

}  // namespace mugloo_test

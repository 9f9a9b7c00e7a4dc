#pragma once
// A fresh world for kung-fu game tests (see GameFixture): an engine with input, physics
// (presses through the main camera), tweens and a small portrait headless screen, and the
// kung-fu scenes and templates.
#include <memory>

#include "engine/Screen.h"
#include "engine/anim/TweenSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Renderer.h"
#include "games/kungfu/KungFuScenes.h"
#include "games/kungfu/MainGame.h"
#include "games/kungfu/Spawner.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class KungFuFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        eng->AddSubsystem(std::make_unique<engine::TweenSystem>());
        eng->AddSubsystem(engine::Renderer::CreateHeadless(180, 320));
        engine::Screen::SetSize(180, 320);
        kungfu::RegisterScenes(*eng);
    }
    /// Loads the match and runs its first frame; `gm` is its manager.
    void LoadMatch() {
        Load(kungfu::kGameScene);
        Frames(1);
        gm = eng->FindObjectOfType<kungfu::MainGame>();
        ASSERT_TRUE(gm);
    }
    /// Stops the spawners (for tests that place attackers themselves).
    void NoSpawning() {
        for (auto* s : eng->FindObjectsOfType<kungfu::Spawner>()) s->attackerPrefabArray.clear();
    }
    /// An attacker of `templateName` under "Attackers" at floor point `x`.
    engine::GameObject* Spawn(const char* templateName, float x) {
        engine::GameObject* parent = engine::GameObject::Find("Attackers");
        engine::GameObject* a =
            engine::Instantiate(templateName, {}, {}, parent ? &parent->transform() : nullptr);
        if (a) a->transform().SetPosition({x, kungfu::kGroundY, 0});
        return a;
    }

    engine::InputSystem* input = nullptr;
    kungfu::MainGame* gm = nullptr;
};

}  // namespace mugloo_test

#pragma once
// A fresh world for invaders tests (see GameFixture): an engine with input, physics and
// (silent) audio on a 540 x 960 screen, the invaders scenes and templates, the manager's
// registries empty, and helpers that build small rounds of plain enemies.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/InvadersScenes.h"
#include "games/invaders/Round.h"
#include "games/invaders/RoundEnemyImpl.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class InvadersFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        Invaders::GameManager::EnemyMoves.Clear();
        Invaders::GameManager::EnemyShoots.Clear();
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        eng->AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Clock::Game));
        Invaders::RegisterScenes(*eng);
    }
    void TearDown() override {
        GameFixture::TearDown();
        Invaders::GameManager::EnemyMoves.Clear();
        Invaders::GameManager::EnemyShoots.Clear();
    }

    /// A camera like the game's (size 5, at depth -1), for visibility and viewport tests.
    engine::Camera* AddCamera() {
        engine::GameObject* o = eng->CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetPosition({0, 0, -1});
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographicSize = 5;
        return cam;
    }

    /// A plain enemy: tag "Enemy", a sprite, a trigger box, health and the round link.
    static engine::GameObject* PlainEnemy(engine::Transform* parent, engine::Vec2 pos, int hp = 1) {
        engine::Engine::BuildScope scope(engine::Engine::Get());  // wakes with its fields set
        engine::GameObject* o = engine::NewObject("Enemy", parent);
        o->tag = Invaders::Tags::Enemy;
        o->transform().SetLocalPosition({pos.x, pos.y, 0});
        o->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprite::Load("invaders/alien_crab.svg", 130, 0, 1);
        o->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
        auto* h = o->AddComponent<Invaders::EnemyHealth>();
        h->hitPoints = hp;
        h->numOfParticlesOnDeath = 0;
        h->numOfParticlesOnHit = 0;
        o->AddComponent<Invaders::RoundEnemyImpl>();
        return o;
    }

    /// Registers a round template `name` of `type` with plain enemies at `positions`.
    void RoundTemplate(const std::string& name, Invaders::RoundType type,
                       std::vector<engine::Vec2> positions) {
        eng->RegisterTemplate(name, [name, type, positions] {
            engine::GameObject* root = engine::NewObject(name);
            root->AddComponent<Invaders::Round>()->roundType = type;
            for (engine::Vec2 p : positions) PlainEnemy(&root->transform(), p);
            return root;
        });
    }

    engine::InputSystem* input = nullptr;
};

}  // namespace mugloo_test

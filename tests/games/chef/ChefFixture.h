#pragma once
// A fresh world for chef game tests (see GameFixture): an engine with input, physics and
// (silent) audio on a 540 x 960 screen, the chef scenes and templates, and the chef's
// class-wide score back at 0.
#include <memory>

#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "games/chef/ChefScenes.h"
#include "games/chef/GameManager.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class ChefFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        chef::GameManager::score = 0;
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        eng->AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Clock::Game));
        chef::RegisterScenes(*eng);
    }
    void TearDown() override {
        GameFixture::TearDown();
        chef::GameManager::score = 0;
    }

    engine::InputSystem* input = nullptr;
};

}  // namespace mugloo_test

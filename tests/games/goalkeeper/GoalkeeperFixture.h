#pragma once
// A fresh world for goalkeeper game tests (see GameFixture): an engine with input, physics and
// (silent) audio on a 540 x 960 screen, the goalkeeper scenes and templates, and the keeper's
// class-wide balance flag back on.
#include <memory>

#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "games/goalkeeper/Balance.h"
#include "games/goalkeeper/GameManagerGoalkeeper.h"
#include "games/goalkeeper/GoalkeeperScenes.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class GoalkeeperFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        goalkeeper::Balance::standing = true;
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        eng->AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Clock::Game));
        goalkeeper::RegisterScenes(*eng);
    }
    void TearDown() override {
        GameFixture::TearDown();
        goalkeeper::Balance::standing = true;
    }
    /// The game scene, built and started (its first frame run).
    goalkeeper::GameManagerGoalkeeper* StartGame() {
        Load(goalkeeper::kGameScene);
        Frames(1);
        return eng->FindObjectOfType<goalkeeper::GameManagerGoalkeeper>();
    }

    engine::InputSystem* input = nullptr;
};

}  // namespace mugloo_test

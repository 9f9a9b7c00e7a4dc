#pragma once
// A fresh world for whack-a-mole tests (see GameFixture): an engine with input, physics and
// (silent) audio on a 540 x 960 screen, the game's scenes and templates, and the moles'
// class-wide controller reference and the time scale back to their defaults.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "games/whackamole/WAMGameController.h"
#include "games/whackamole/WAMMole.h"
#include "games/whackamole/WhackamoleScenes.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class WamFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        whackamole::WAMMole::gameController = {};
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        eng->AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Clock::Game));
        whackamole::RegisterScenes(*eng);
    }
    void TearDown() override {
        whackamole::WAMMole::gameController = {};
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }

    /// The game scene, its controller and the hammer's head; with `quiet` no waves come by
    /// themselves (the first wave is put off), and moles are plain unless a test says so.
    void LoadGame(bool quiet = true) {
        Load(whackamole::kGameScene);
        gc = eng->FindObjectOfType<whackamole::WAMGameController>();
        ASSERT_TRUE(gc);
        engine::GameObject* head = eng->FindIncludingInactive("playerObject/Head");
        ASSERT_TRUE(head);
        hammerHead = head->GetComponent<engine::Collider2D>();
        gc->quickChance = 0;
        gc->helmetChance = 0;
        gc->moles = {whackamole::kMolePlain};
        if (quiet) gc->showDelay = 1e6f;
    }
    /// Runs frames until the start delay is over and the game plays.
    void StartPlaying() {
        Frames(1);
        ASSERT_TRUE(RunUntil([&] { return gc->startDelay <= 0; }, 2.0));
        Frames(1);           // the first wave comes up
        gc->ShowTargets(0);  // and goes, so tests start with empty holes
        Frames(1);
    }
    /// The moles now in the scene and not being removed.
    std::vector<whackamole::WAMMole*> Moles() const {
        std::vector<whackamole::WAMMole*> out;
        for (auto* m : eng->FindObjectsOfType<whackamole::WAMMole>())
            if (!m->gameObject().destroyRequested()) out.push_back(m);
        return out;
    }
    /// The hammer's head touches `mole`, as a strike's trigger contact does.
    void Strike(whackamole::WAMMole& mole) { mole.OnTriggerEnter2D(*hammerHead); }
    /// A new wave of `count` moles now (the old ones go at the frame's end).
    std::vector<whackamole::WAMMole*> Wave(int count) {
        gc->ShowTargets(count);
        Frames(1);
        return Moles();
    }

    engine::InputSystem* input = nullptr;
    engine::Ref<whackamole::WAMGameController> gc;
    engine::Ref<engine::Collider2D> hammerHead;
};

}  // namespace mugloo_test

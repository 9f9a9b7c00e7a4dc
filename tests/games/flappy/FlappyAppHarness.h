#pragma once
// The whole app in-process, as `mugloo --headless --size WxH` builds it: the same subsystems in
// the same order, every scene of the app, seed 1, a W x H headless screen, a filling ad
// network and a fresh data directory, started at position 0 of the scene list.
// Scripts play through app::Runner, so a run here and a run of the program with the same
// script repeat each other frame for frame.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Runner.h"
#include "app/Scenes.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/GestureSystem.h"
#include "engine/ui/EventSystem.h"
#include "games/flappy/GameManagerFlappy.h"

namespace mugloo_test {

class FlappyAppHarness {
  public:
    FlappyAppHarness(const std::filesystem::path& dataDir, int width, int height) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetHeadless(true);
        engine::Application::SetDataDirectory(dataDir.string());
        engine::Application::ClearQuit();
        engine::Debug::Clear();
        engine::Random::InitState(1);
        engine::AdsNetwork::ResetForTesting();
        engine::AdsSdk::ResetForTesting();
        engine::AdsNetwork::SetMode("fill");
        flappy::GameManagerFlappy::score = 0;
        prefs = std::make_unique<engine::PreferenceStore>(engine::Application::preferencesPath());
        engine::PlayerPrefs::Use(prefs.get());

        eng = std::make_unique<engine::Engine>();
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::EventSystem>());
        auto* physics = eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        physics->screenToWorld = [](engine::Vec2 s) {
            if (engine::Camera* cam = engine::Camera::main()) {
                const engine::Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
                return engine::Vec2{w.x, w.y};
            }
            return engine::PhysicsSystem::DefaultScreenToWorld(s);
        };
        physics->pointerOverUI = [](engine::Vec2 s) {
            return engine::EventSystem::IsPointerOverUI(s);
        };
        eng->AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Clock::Game));
        eng->AddSubsystem(std::make_unique<engine::TweenSystem>());
        eng->AddSubsystem(std::make_unique<engine::GestureSystem>());
        eng->AddSubsystem(engine::Renderer::CreateHeadless(width, height));
        app::RegisterAll(*eng);
        eng->LoadScene(0);
        eng->ProcessPendingSceneLoad();
        runner = std::make_unique<app::Runner>(*eng);
    }
    ~FlappyAppHarness() {
        runner.reset();
        eng.reset();
        engine::PlayerPrefs::Use(nullptr);
        engine::AdsNetwork::ResetForTesting();
        engine::Application::SetDataDirectory("");
        engine::Application::SetHeadless(false);
        engine::Application::ClearQuit();
        flappy::GameManagerFlappy::score = 0;
    }
    FlappyAppHarness(const FlappyAppHarness&) = delete;
    FlappyAppHarness& operator=(const FlappyAppHarness&) = delete;

    app::ScriptResult Run(const std::string& script) { return runner->RunScript(script, "flappy"); }

    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> eng;
    engine::InputSystem* input = nullptr;
    std::unique_ptr<app::Runner> runner;
};

}  // namespace mugloo_test

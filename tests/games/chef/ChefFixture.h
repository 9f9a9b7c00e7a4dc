#pragma once
// A fresh world for chef game tests: a temporary data directory with a preference store, an
// engine with input, physics and (silent) audio on a 540 x 960 screen, the chef scenes and
// templates, the simulated ad network answering at once, and a clean log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsSdk.h"
#include "games/chef/ChefScenes.h"
#include "games/chef/GameManager.h"
#include "shell/GameSettings.h"

namespace mugloo_test {

class ChefFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("mugloo-chef-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetDataDirectory(dir.string());
        engine::Debug::Clear();
        engine::AdsNetwork::ResetForTesting();
        engine::AdsSdk::ResetForTesting();
        engine::AdsNetwork::SetFillDelay(0);
        prefs = std::make_unique<engine::PreferenceStore>((dir / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        engine::Screen::SetSize(540, 960);
        engine::Random::InitState(7);
        chef::GameManager::score = 0;
        eng = std::make_unique<engine::Engine>();
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        eng->AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Clock::Game));
        chef::RegisterScenes(*eng);
    }
    void TearDown() override {
        eng.reset();
        engine::AdsNetwork::ResetForTesting();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        engine::Application::SetDataDirectory("");
        chef::GameManager::score = 0;
        std::filesystem::remove_all(dir);
    }
    /// The settings hub, as the preload scene makes it (it survives scene loads).
    shell::GameSettings* AddHub() {
        return eng->CreateObject("GameSettings")->AddComponent<shell::GameSettings>();
    }
    /// Loads `scene` and builds it, before its first frame.
    void Load(const std::string& scene) {
        ASSERT_TRUE(eng->LoadScene(scene));
        eng->ProcessPendingSceneLoad();
    }
    /// Runs `n` frames of `seconds` each.
    void Frames(int n, double seconds = 1.0 / 60.0) { eng->RunFrames(n, seconds); }
    /// Runs frames until `done` holds, for at most `seconds` of game time; true if it held.
    template <class Pred>
    bool RunUntil(Pred done, double seconds, double frame = 1.0 / 60.0) {
        for (double t = 0; t < seconds && !done(); t += frame) eng->Tick(frame);
        return done();
    }
    /// Debug lines containing `text`.
    static int CountLines(const std::string& text) {
        int n = 0;
        for (const std::string& l : engine::Debug::Lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> eng;
    engine::InputSystem* input = nullptr;
};

}  // namespace mugloo_test

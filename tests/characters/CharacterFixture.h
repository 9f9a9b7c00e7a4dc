#pragma once
// A fresh world for character tests: a temporary data directory with a preference store, an
// engine with a 540 x 960 headless screen and input, the settings hub (which fixes the save
// paths and opens the character store), and a clean log and picker queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "characters/CharacterScenes.h"
#include "characters/DataService.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/services/PickerAnswers.h"
#include "shell/GameSettings.h"

namespace mugloo_test {

class CharacterFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("mugloo-chars-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetDataDirectory(dir.string());
        engine::Debug::Clear();
        engine::PickerAnswers::Clear();
        prefs = std::make_unique<engine::PreferenceStore>((dir / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        NewEngine();
    }
    void TearDown() override {
        eng.reset();
        engine::PickerAnswers::Clear();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        engine::Application::SetDataDirectory("");
        std::error_code ignored;  // a leftover folder must not fail the test
        std::filesystem::remove_all(dir, ignored);
    }
    /// A new run: a new engine with screen and input, and the hub's start-up.
    void NewEngine() {
        eng.reset();
        eng = std::make_unique<engine::Engine>();
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(engine::Renderer::CreateHeadless(screenWidth, screenHeight));
        engine::GameObject* hub = eng->CreateObject("GameSettings");
        hub->AddComponent<shell::GameSettings>();
        characters::RegisterScenes(*eng);
    }
    characters::SaveData& Data() { return characters::DataService::Instance().SaveData(); }
    std::string DataDir() const { return shell::GameSettings::SAVE_DATA_PATH; }
    /// A face file in the data directory (a flat colour, 500 x 500).
    std::string Face(const std::string& name, engine::Color c = engine::Color(0.9f, 0.5f, 0.2f)) {
        std::string p = DataDir() + "/" + name;
        EXPECT_TRUE(engine::Bitmap(500, 500, c).SavePng(p));
        return p;
    }
    /// Loads a scene and runs its first frame.
    void Load(const std::string& scene) {
        ASSERT_TRUE(eng->LoadScene(scene)) << scene;
        Frames(1);
    }
    void Frames(int n) { eng->RunFrames(n, 1.0 / 60.0); }

    /// Size of the headless screen made by NewEngine.
    int screenWidth = 540, screenHeight = 960;
    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> eng;
    engine::InputSystem* input = nullptr;
};

}  // namespace mugloo_test

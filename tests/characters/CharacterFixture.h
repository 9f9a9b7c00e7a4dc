#pragma once
// A fresh world for character tests (see ShellFixture): an engine with a 540 x 960 headless
// screen and input, the settings hub (which fixes the save paths and opens the character
// store), and a clean picker queue.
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
#include "tests/shell/ShellTestFixture.h"

namespace mugloo_test {

class CharacterFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        engine::PickerAnswers::Clear();
        NewEngine();
    }
    void TearDown() override {
        engine::PickerAnswers::Clear();
        ShellFixture::TearDown();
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

    /// Size of the headless screen made by NewEngine.
    int screenWidth = 540, screenHeight = 960;
    engine::InputSystem* input = nullptr;
};

}  // namespace mugloo_test

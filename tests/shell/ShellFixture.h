#pragma once
// A clean engine with its preference store and data directory in a fresh temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("mugloo-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetDataDirectory(dir.string());
        OpenPrefs();
        engine::Debug::Clear();
    }
    void TearDown() override {
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        engine::Application::SetDataDirectory("");
        std::filesystem::remove_all(dir);
    }
    /// Re-opens the store from disk, as a restart of the app would.
    void OpenPrefs() {
        engine::PlayerPrefs::Use(nullptr);
        prefs = std::make_unique<engine::PreferenceStore>(engine::Application::preferencesPath());
        engine::PlayerPrefs::Use(prefs.get());
    }
    /// Registers empty scenes with these names (navigation targets).
    void RegisterEmptyScenes(std::initializer_list<const char*> names) {
        for (const char* n : names) eng.RegisterScene(n, [] {});
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    engine::Engine eng;
};

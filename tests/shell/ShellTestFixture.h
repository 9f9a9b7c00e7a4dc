#pragma once
// A fresh world for shell and character tests: a temporary data directory, a preference store
// inside it, an engine, the simulated ad network in its default mode and a clean log.
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsSdk.h"
#include "shell/GameSettings.h"

namespace mugloo_test {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = mugloo_test::TempRoot() / ("mugloo-shell-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetDataDirectory(dir.string());
        engine::Debug::Clear();
        engine::AdsNetwork::ResetForTesting();
        engine::AdsSdk::ResetForTesting();
        shell::GameSettings::SAVE_BASE_PATH.clear();
        shell::GameSettings::SAVE_DATA_PATH.clear();
        shell::GameSettings::SAVE_DATA_FILE_PATH.clear();
        OpenPrefs();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine::Files::SetWriteFaultForTesting({});
        eng.reset();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        engine::Application::SetDataDirectory("");
        std::error_code ignored;  // a leftover folder must not fail the test
        std::filesystem::remove_all(dir, ignored);
    }
    /// (Re)opens the preference store from its file, as a new run of the app would.
    void OpenPrefs() {
        if (prefs) prefs->Save();
        engine::PlayerPrefs::Use(nullptr);
        prefs = std::make_unique<engine::PreferenceStore>((dir / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
    }
    /// Ends this run and starts a new one: the engine goes, the store is saved and reopened,
    /// the SDK forgets its state and a new engine comes.
    void Restart() {
        eng.reset();
        OpenPrefs();
        engine::AdsSdk::ResetForTesting();
        engine::AdsNetwork::ClearRequests();
        eng = std::make_unique<engine::Engine>();
    }
    /// Runs frames of 1/60 s.
    void Frames(int n) { eng->RunFrames(n, 1.0 / 60.0); }
    /// Registers empty scenes with these names (navigation targets).
    void RegisterEmptyScenes(std::initializer_list<const char*> names) {
        for (const char* n : names) eng->RegisterScene(n, [] {});
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace mugloo_test

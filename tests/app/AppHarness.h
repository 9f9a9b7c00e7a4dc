#pragma once
// The whole app in-process, as `mugloo --headless` builds it: the same subsystems, every scene,
// seed 1, a headless screen and a fresh data directory, started at position 0 of the scene
// list. Scripts play through app::Runner, so a test reads like a player's session.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "app/Runner.h"
#include "app/Scenes.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsSdk.h"

namespace mugloo_test {

class AppHarness {
  public:
    /// The app headless at width x height, or drawing through `renderer` when one is given
    /// (a window).
    explicit AppHarness(const std::filesystem::path& dataDir, int width = 540, int height = 960,
                        std::unique_ptr<engine::Renderer> renderer = nullptr)
        : dir(dataDir) {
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
        prefs = std::make_unique<engine::PreferenceStore>(engine::Application::preferencesPath());
        engine::PlayerPrefs::Use(prefs.get());

        eng = std::make_unique<engine::Engine>();
        app::Options options;
        options.headless = true;
        app::AddSubsystems(*eng, options,
                           renderer ? std::move(renderer)
                                    : engine::Renderer::CreateHeadless(width, height));
        input = eng->GetSubsystem<engine::InputSystem>();
        app::RegisterAll(*eng);
        eng->LoadScene(0);
        eng->ProcessPendingSceneLoad();
        runner = std::make_unique<app::Runner>(*eng);
    }
    ~AppHarness() {
        runner.reset();
        eng.reset();
        if (prefs) prefs->Save();
        engine::PlayerPrefs::Use(nullptr);
        engine::AdsNetwork::ResetForTesting();
        engine::Application::SetDataDirectory("");
        engine::Application::SetHeadless(false);
        engine::Application::ClearQuit();
    }
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    /// Plays a script and reports how it ended.
    app::ScriptResult Run(const std::string& script, const std::string& name = "test-script") {
        return runner->RunScript(script, name);
    }
    /// Plays a script; fails the test (and returns false) on a script error.
    bool Play(const std::string& script) {
        const app::ScriptResult r = runner->RunScript(script, "test-script");
        EXPECT_EQ(r.status, 0) << r.message;
        return r.status == 0;
    }
    /// A file the script wrote, parsed as JSON (null if missing or unreadable).
    nlohmann::json Json(const std::string& path) const {
        auto text = engine::Files::ReadAll(path);
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    /// Whether the dump lists an object at `path` active in the hierarchy.
    static bool ActiveIn(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o.value("path", "") == path) return o.value("active", false);
        return false;
    }
    /// The text shown by the object at `path` in the dump ("" if none).
    static std::string TextIn(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o.value("path", "") == path) return o.value("text", "");
        return "";
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> eng;
    engine::InputSystem* input = nullptr;
    std::unique_ptr<app::Runner> runner;
};

}  // namespace mugloo_test

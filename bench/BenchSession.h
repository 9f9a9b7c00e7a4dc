#pragma once
// The setting a game bench runs in, as `mugloo --headless` runs: no sound card (the mixer on
// the dummy driver), headless, a fresh data folder under the temporary directory with its own
// preference store, and random seed 1. The folder goes again when the session ends.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

namespace bench {

class HeadlessSession {
  public:
    /// `name` names the data folder: <temp>/mugloo-bench-<name>.
    explicit HeadlessSession(const std::string& name)
        : m_dir(std::filesystem::temp_directory_path() / ("mugloo-bench-" + name)) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::Application::SetHeadless(true);
        engine::Application::SetDataDirectory(m_dir.string());
        m_prefs = std::make_unique<engine::PreferenceStore>((m_dir / "prefs.json").string());
        engine::PlayerPrefs::Use(m_prefs.get());
        engine::Random::InitState(1);
    }
    ~HeadlessSession() {
        engine::PlayerPrefs::Use(nullptr);
        m_prefs.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }

  private:
    std::filesystem::path m_dir;
    std::unique_ptr<engine::PreferenceStore> m_prefs;
};

}  // namespace bench

/*
 * Resolves the app's folders from process-wide state and the environment. Paths are worked out
 * anew on every call, so SetDataDirectory affects later calls, not paths already handed out. A
 * data directory, once set, wins over the environment for data, preferences and pictures, while
 * assets ignore it. Quitting is only a flag, to be polled and cleared by others.
 */
#include "engine/Application.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Files.h"

#ifndef MUGLOO_ASSET_DIR
#define MUGLOO_ASSET_DIR "assets"
#endif
#ifndef MUGLOO_VERSION
#define MUGLOO_VERSION "0.0.0"
#endif

namespace engine {
namespace {
std::string g_dataDir;
bool g_headless = false;
bool g_quit = false;

std::string Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "/tmp";
}
std::string Xdg(const char* var, const std::string& fallback) {
    const char* v = std::getenv(var);
    // A relative value counts as unset: with HOME=/home/u, XDG_DATA_HOME=data still gives
    // /home/u/.local/share.
    return (v && *v == '/') ? std::string(v) : Home() + fallback;
}
}  // namespace

void Application::SetDataDirectory(const std::string& dir) {
    // Stored first so that the name as given stays in use if making it absolute fails.
    g_dataDir = dir;
    if (dir.empty()) return;
    // Made absolute now: the paths kept in the save file must still hold when the app is
    // started from another folder.
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    // Normalising keeps a trailing slash: "/a/./b/" becomes "/a/b/", which the loop cuts to
    // "/a/b"; the root "/" stays whole.
    if (!ec) g_dataDir = abs.lexically_normal().string();
    while (g_dataDir.size() > 1 && g_dataDir.back() == '/') g_dataDir.pop_back();
    Files::CreateDirectories(g_dataDir);
}
std::string Application::persistentDataPath() {
    if (!g_dataDir.empty()) return g_dataDir;
    return Xdg("XDG_DATA_HOME", "/.local/share") + "/mugloo";
}
std::string Application::preferencesPath() {
    if (!g_dataDir.empty()) return g_dataDir + "/prefs.json";
    return Xdg("XDG_CONFIG_HOME", "/.config") + "/mugloo/prefs.json";
}
std::string Application::picturesPath() {
    if (!g_dataDir.empty()) return g_dataDir + "/Pictures";
    const char* v = std::getenv("XDG_PICTURES_DIR");
    if (v && *v == '/') return v;
    return Home() + "/Pictures";
}
std::string Application::assetsPath() {
    const char* v = std::getenv("MUGLOO_ASSETS");
    return (v && *v) ? std::string(v) : std::string(MUGLOO_ASSET_DIR);
}
std::string Application::Asset(const std::string& relative) { return assetsPath() + "/" + relative; }
bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool headless) { g_headless = headless; }
void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ClearQuit() { g_quit = false; }
std::string Application::version() { return MUGLOO_VERSION; }

}  // namespace engine

#pragma once
// Where the app keeps things and how it was started. Paths follow XDG unless a data directory
// was given (--data-dir DIR), in which case everything a run keeps lives under DIR.
#include <string>

namespace engine {

class Application {
public:
    /// Puts preferences and persistent data under `dir` (created if needed), made absolute
    /// against the current folder; "" restores XDG.
    static void SetDataDirectory(const std::string& dir);
    /// Directory for files the app keeps (save file, faces, GIFs): $XDG_DATA_HOME/mugloo or DIR.
    static std::string persistentDataPath();
    /// The preference store's file: $XDG_CONFIG_HOME/mugloo/prefs.json or DIR/prefs.json.
    static std::string preferencesPath();
    /// The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures), or DIR/Pictures.
    static std::string picturesPath();
    /// Root of the shipped art and sound.
    static std::string assetsPath();
    /// Path of a file under assets/.
    static std::string Asset(const std::string& relative);

    static bool isHeadless();
    static void SetHeadless(bool headless);
    /// Asks the main loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuit();

    static std::string productName() { return "Mugloo"; }
    static std::string version();
};

}  // namespace engine

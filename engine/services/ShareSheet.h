#pragma once
// Sharing one file with a subject and a text.
//
// On the desktop, sharing copies the file under a time-stamped name ("Mugloo_<local time>.gif")
// into a "Mugloo" folder in the user's pictures folder, puts the text on the clipboard (when a
// video subsystem is up) and opens that folder with the desktop's opener (xdg-open, started
// with an argument list, never through a shell). Headless, it only logs the request and reports
// that nothing was shared. Either way it reports through the callback, during the Share() call
// itself: completed with the name of the app that took the file, not shared (headless: no one
// to take it), or failed (no pictures folder, disk full, missing file) with a log line.
// In the browser build the file goes to the Web Share API, or is downloaded where the browser
// cannot share files; the callback then runs on a later frame, with appName "share" or
// "download".
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What to share.
struct ShareRequest {
    /// The file to share.
    std::string filePath;
    /// Subject line for the receiving app.
    std::string subject;
    /// The message that goes with the file.
    std::string text;
};

/// How a share ended: the file was taken, nobody took it, or the share could not be made.
enum class ShareResultCode { Completed, NotShared, Failed };

/// "Completed", "NotShared" or "Failed".
const char* ShareResultName(ShareResultCode code);

/// The outcome of a share.
struct ShareResult {
    ShareResultCode code = ShareResultCode::Failed;
    /// The app that received the file ("" when none did).
    std::string appName;
    /// Where the shared copy was put ("" when none was made).
    std::string copyPath;
    /// Why it failed; empty on success.
    std::string error;
};

class ShareSheet {
  public:
    using Callback = std::function<void(const ShareResult&)>;
    /// Starts a program (argv[0] looked up in PATH) without waiting for it; false if it could
    /// not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Shares `request` and calls `done` with the result before returning.
    static void Share(const ShareRequest& request, const Callback& done);

    /// The name reported for the desktop's folder opener.
    static constexpr const char* kDesktopAppName = "xdg-open";

    // Test hooks.
    /// Forces desktop (false) or headless (true) behaviour; default follows the app.
    static void SetHeadlessForTesting(std::optional<bool> headless);
    /// Replaces how the opener is started ({} restores the real one).
    static void SetLauncherForTesting(Launcher launcher);
};

}  // namespace engine

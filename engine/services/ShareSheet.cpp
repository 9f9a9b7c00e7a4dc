/*
 * Shares a file along one of three paths chosen in Share: the browser's, a log line when headless,
 * or a desktop copy. The desktop path reads the file, writes a uniquely named copy, sets the
 * clipboard and then starts the folder opener. Failing to read or copy ends the share as Failed,
 * while clipboard and opener trouble is only logged. The two test overrides are process-wide and
 * stay in force until they are set again.
 */
#include "engine/services/ShareSheet.h"

#include "engine/platform/Platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"

namespace engine {
namespace {

// Three states: forced headless, forced desktop, or empty to follow the application.
std::optional<bool>& ForcedHeadless() {
    static std::optional<bool> forced;
    return forced;
}

ShareSheet::Launcher& TestLauncher() {
    static ShareSheet::Launcher launcher;
    return launcher;
}

// Starts argv detached: a child forks the program and exits at once, so the program is
// adopted by init and never left as a zombie of ours.
bool SpawnDetached(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // execvp wants mutable char pointers. These point into the strings of args, which must
    // therefore stay alive and unchanged until the fork; the list has to end with a null pointer.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipefd[2];
    // Close-on-exec is what makes success visible: a successful exec closes the program's copy of
    // the write end without sending anything.
    if (::pipe2(pipefd, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        return false;
    }
    if (child == 0) {
        // The second fork lets the child exit at once while the grandchild becomes the program.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv.data());
            // Reached only when execvp fails, since on success it does not return. From here on
            // the process must leave through _exit, so that it does not run the parent's exit
            // handlers or flush its copied buffers.
            const char failed = 1;  // exec failed: tell the parent through the pipe
            (void)!::write(pipefd[1], &failed, 1);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipefd[1]);
    // Reaps the short-lived child. The wait does not last as long as the started program does.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The parent has closed its own write end by now; with it open, the read would wait forever
    // after a successful exec.
    char failed = 0;
    // The pipe closes on a successful exec (close-on-exec) or carries one byte on failure.
    const bool execFailed = ::read(pipefd[0], &failed, 1) == 1;
    ::close(pipefd[0]);
    // The exit status covers the second fork and the pipe covers the exec, so both must be good
    // for the start to count.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !execFailed;
}

std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // to_time_t drops the fraction of a second, so the milliseconds are taken from the same `now`
    // to keep both parts in step.
    const int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &local);
    char out[80];
    // Padded to three digits: 42 ms becomes 042, so names made within one second still sort by
    // time.
    std::snprintf(out, sizeof out, "%s-%03d", buf, ms);
    return out;
}

// Logs the reason and builds the result in one step, so a desktop failure cannot be returned
// without a log line.
ShareResult Failure(const std::string& why) {
    Debug::Log("Share failed: " + why);
    ShareResult r;
    r.code = ShareResultCode::Failed;
    r.error = why;
    return r;
}

ShareResult ShareOnDesktop(const ShareRequest& request) {
    namespace fs = std::filesystem;
    // Read before any folder is made, so a missing source file leaves nothing behind on disk.
    const auto data = Files::ReadAll(request.filePath);
    if (!data) return Failure("cannot read " + request.filePath);
    const std::string folder = Application::picturesPath() + "/" + Application::productName();
    if (!Files::CreateDirectories(folder) || !Files::IsDirectory(folder))
        return Failure("cannot create the folder " + folder);
    std::string ext = fs::path(request.filePath).extension().string();
    if (ext.empty()) ext = ".gif";
    const std::string stem = folder + "/" + Application::productName() + "_" + TimeStamp();
    std::string copy = stem + ext;
    // A taken name gets a counter from 2 on: stem.gif, then stem-2.gif, then stem-3.gif.
    for (int n = 2; Files::Exists(copy); ++n) copy = stem + "-" + std::to_string(n) + ext;
    if (!Files::WriteAtomic(copy, data->data(), data->size()))
        return Failure("cannot copy " + request.filePath + " to " + copy);

    // Without a running video subsystem the clipboard step is skipped silently.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(request.text.c_str()) != 0)
        Debug::Log(std::string("Share: clipboard not set: ") + SDL_GetError());

    const std::vector<std::string> argv = {ShareSheet::kDesktopAppName, folder};
    // An empty std::function tests as false, so the real spawn runs unless a test has set a
    // launcher.
    const bool opened = TestLauncher() ? TestLauncher()(argv) : SpawnDetached(argv);
    // The copy is made and the text is on the clipboard: the share stands even when no file
    // manager could be opened.
    if (!opened) Debug::Log(std::string("Share: could not start ") + ShareSheet::kDesktopAppName);
    ShareResult r;
    r.code = ShareResultCode::Completed;
    r.appName = ShareSheet::kDesktopAppName;
    r.copyPath = copy;
    return r;
}

}  // namespace

const char* ShareResultName(ShareResultCode code) {
    switch (code) {
        case ShareResultCode::Completed:
            return "Completed";
        case ShareResultCode::NotShared:
            return "NotShared";
        case ShareResultCode::Failed:
            break;
    }
    // Failed breaks out to here, and so does a value outside the enum, so the function returns a
    // valid string either way.
    return "Failed";
}

void ShareSheet::SetHeadlessForTesting(std::optional<bool> headless) {
    ForcedHeadless() = headless;
}
void ShareSheet::SetLauncherForTesting(Launcher launcher) {
    TestLauncher() = std::move(launcher);
}

void ShareSheet::Share(const ShareRequest& request, const Callback& done) {
    const bool headless = ForcedHeadless().value_or(Application::isHeadless());
    if (!headless && platform::kWeb) {
        // The browser's share sheet, or a download; the answer comes on a later frame.
        Callback then = done;
        // The lambda keeps its own copy of the callback because `done` is a reference that may be
        // gone by the time the browser answers. This path never yields Failed: whatever was not
        // shared becomes NotShared.
        platform::ShareFile(request.filePath, request.subject, request.text,
                            [then](bool shared, const std::string& how) {
                                ShareResult r;
                                r.code = shared ? ShareResultCode::Completed
                                                : ShareResultCode::NotShared;
                                r.appName = shared ? how : "";
                                if (then) then(r);
                            });
        return;
    }
    ShareResult result;
    if (headless) {
        Debug::Log("Share request: file " + request.filePath + ", subject \"" + request.subject +
                   "\", text \"" + request.text + "\"");
        result.code = ShareResultCode::NotShared;  // there is no one to take the file
    } else {
        result = ShareOnDesktop(request);
    }
    if (done) done(result);
}

}  // namespace engine

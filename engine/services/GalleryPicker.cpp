/*
 * Lets the user choose a picture and hands its path to a callback. PickImage tries a queued
 * answer, then the browser's chooser in a web build, or else an external chooser program and an
 * in-app chooser. The external program runs as a child process whose output Update collects
 * through a pipe until it exits. Outcomes pass through Deliver into m_ready, and Update calls the
 * callbacks; m_busy keeps a second chooser from opening meanwhile.
 */
#include "engine/services/GalleryPicker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/platform/Platform.h"
#include "engine/services/PickerAnswers.h"

// POSIX leaves this declaration to the program. It is passed to the chooser so that it inherits
// settings such as DISPLAY.
extern char** environ;

namespace engine {
namespace {

// Lower case with the dot, because ListImages compares them with a lowered extension.
const char* const kImageExtensions[] = {".png", ".jpg",  ".jpeg", ".bmp",
                                        ".gif", ".webp", ".tif",  ".tiff"};

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The regular-file test is needed because directories can pass the X_OK check as well.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

}  // namespace

const char* PermissionName(PickerPermission p) {
    switch (p) {
        case PickerPermission::Denied:
            return "Denied";
        case PickerPermission::Granted:
            return "Granted";
        case PickerPermission::ShouldAsk:
            return "ShouldAsk";
    }
    // Reached only by a value outside the enumeration.
    return "Denied";
}

// Finds the live picker by its object's name, or creates one on an object that survives scene
// loads.
GalleryPicker& GalleryPicker::Get() {
    Engine& e = Engine::Get();
    for (auto& o : e.objects())
        if (o && !o->destroyRequested() && o->name == "GalleryPicker")
            if (auto* p = o->GetComponent<GalleryPicker>()) return *p;
    GameObject* host = e.CreateObject("GalleryPicker");
    e.DontDestroyOnLoad(host);
    return *host->AddComponent<GalleryPicker>();
}

GalleryPicker::~GalleryPicker() {
    OnDestroy();
}

// Matches extensions in either case, so "A.PNG" is listed. Sorting makes the order independent of
// how the directory is read.
std::vector<std::string> GalleryPicker::ListImages(const std::string& dir) {
    std::vector<std::string> out;
    for (const std::string& f : Files::List(dir)) {
        std::string ext = Lower(std::filesystem::path(f).extension().string());
        for (const char* e : kImageExtensions)
            if (ext == e) {
                // Files::List may give bare names or full paths; hand out full paths.
                std::filesystem::path p(f);
                out.push_back(p.is_absolute() ? f : (std::filesystem::path(dir) / p).string());
                break;
            }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Builds the argument list with the program first. Each option is one element, so spaces in the
// title need no quoting.
std::vector<std::string> GalleryPicker::ChooserArguments(const std::string& program,
                                                         const std::string& title,
                                                         const std::string& mimeType) {
    std::vector<std::string> args = {program, "--file-selection"};
    if (!title.empty()) args.push_back("--title=" + title);
    std::string patterns;
    std::string mime = Lower(mimeType);
    // Gives "*.png *.PNG *.jpg *.JPG" and so on. A type outside image/ leaves the patterns empty,
    // so only the "All files" filter is offered.
    if (mime == "image/*" || mime.empty()) {
        for (const char* e : kImageExtensions) {
            if (!patterns.empty()) patterns += ' ';
            // zenity's patterns are case-sensitive: offer both cases.
            patterns += std::string("*") + e + " *" + [&] {
                std::string u = e;
                for (char& c : u)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                return u;
            }();
        }
    } else if (mime.rfind("image/", 0) == 0) {
        // Drops the six characters of "image/", so "image/webp" gives "*.webp". For jpeg the text
        // becomes "*.jpg *.jpeg", covering both spellings.
        std::string sub = mime.substr(6);
        if (sub == "jpeg") sub = "jpg *.jpeg";
        patterns = "*." + sub;
    }
    if (!patterns.empty()) args.push_back("--file-filter=Images | " + patterns);
    args.push_back("--file-filter=All files | *");
    return args;
}

// A name with a slash is checked as a path and not searched for; otherwise the first executable
// match in PATH order wins. An empty result means not found.
std::string GalleryPicker::FindProgram(const std::string& program) {
    if (program.empty()) return "";
    if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + program;
            if (IsExecutableFile(full)) return full;
        }
        // For "/usr/bin:/bin" (13 characters) start goes 0, 9, 14, and 14 ends the loop after the
        // last entry.
        start = end + 1;
    }
    return "";
}

PickerPermission GalleryPicker::PickImage(Callback done, const std::string& title,
                                          const std::string& mimeType) {
    if (m_busy) {
        Debug::Log("Gallery is already open");
        Deliver(std::move(done), std::nullopt);
        return PickerPermission::Granted;
    }
    if (auto answer = PickerAnswers::TakeGallery()) {
        Deliver(std::move(done), *answer);
        return PickerPermission::Granted;
    }
    if constexpr (platform::kWeb) {
        // The browser's own picture chooser.
        m_busy = true;
        // The answer may come after the picker is gone, so the callback checks this reference
        // before touching it.
        Ref<GalleryPicker> self(this);
        platform::PickImage(mimeType, [self, done = std::move(done)](std::optional<std::string> path) {
            if (!self) return;
            self->m_busy = false;
            self->Deliver(done, std::move(path));
        });
        return PickerPermission::Granted;
    }
    // A chooser that needs no display may run even in headless mode.
    bool display = !m_needsDisplay || (!Application::isHeadless() && HasDisplay());
    if (display && !m_program.empty()) {
        // The callback is parked first because FinishChooser takes it from m_waiting. If the start
        // fails it is taken back for the choices below.
        m_waiting = std::move(done);
        if (StartChooser(title, mimeType)) return PickerPermission::Granted;
        done = std::move(m_waiting);
        m_waiting = nullptr;
    }
    if (m_inApp) {
        std::vector<std::string> files = ListImages(Application::picturesPath());
        // Set before the call, since the in-app chooser may answer at once; setting it afterwards
        // would leave the picker busy for good.
        m_busy = true;
        Ref<GalleryPicker> self(this);
        m_inApp(files, [self, done = std::move(done)](const std::optional<std::string>& path) {
            if (!self) return;
            self->m_busy = false;
            self->Deliver(done, path);
        });
        return PickerPermission::Granted;
    }
    Debug::Log("No gallery available");
    Deliver(std::move(done), std::nullopt);
    return PickerPermission::Granted;
}

void GalleryPicker::Deliver(Callback done, std::optional<std::string> path) {
    // Empty callbacks are dropped here, which is why Update can call each entry without a test.
    if (done) m_ready.push_back({std::move(done), std::move(path)});
}

bool GalleryPicker::StartChooser(const std::string& title, const std::string& mimeType) {
    std::string program = FindProgram(m_program);
    if (program.empty()) return false;
    std::vector<std::string> args = ChooserArguments(program, title, mimeType);
    std::vector<char*> argv;
    // These pointers refer to the strings in args, which must stay unchanged until posix_spawn
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    // With O_CLOEXEC the child loses both pipe ends on exec; the copy made by dup2 as descriptor 1
    // does not carry the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        Debug::Log(std::string("Gallery: pipe failed: ") + std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = -1;
    // The chooser is started directly with its argument list: no shell sees the title.
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        // posix_spawn returns its error number instead of setting errno, so rc is what gets
        // described.
        Debug::Log("Gallery: could not start " + program + ": " + std::strerror(rc));
        return false;
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    m_pid = pid;
    m_pipe = fds[0];
    m_output.clear();
    m_busy = true;
    return true;
}

// Runs once per Update without blocking: the pipe is non-blocking and waitpid uses WNOHANG.
void GalleryPicker::PollChooser() {
    if (m_pid < 0) return;
    char buf[4096];
    for (;;) {
        // Reading goes on past the size limit and discards the rest, so the chooser does not stall
        // on a full pipe.
        ssize_t n = ::read(m_pipe, buf, sizeof buf);
        if (n > 0) {
            // A path is short; a chooser that floods its output is cut off.
            if (m_output.size() < 65536) m_output.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // End of output and "nothing yet" both stop here; whether the chooser is done is decided
        // by waitpid, not by the pipe.
        break;
    }
    int status = 0;
    pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        // Drain what was written right before the exit.
        for (;;) {
            // Output may arrive between the loop above and waitpid; after the exit this is the
            // last chance to read it.
            ssize_t n = ::read(m_pipe, buf, sizeof buf);
            if (n > 0 && m_output.size() < 65536)
                m_output.append(buf, static_cast<size_t>(n));
            else if (!(n < 0 && errno == EINTR))
                break;
        }
        FinishChooser(status);
    } else if (r < 0 && errno != EINTR) {
        // The exit status cannot be obtained, so -1 marks the run as failed.
        FinishChooser(-1);
    }
}

void GalleryPicker::FinishChooser(int status) {
    ::close(m_pipe);
    m_pipe = -1;
    m_pid = -1;
    m_busy = false;
    std::optional<std::string> path;
    // The check for a non-negative status keeps the -1 marker away from the wait macros. Exit code
    // 0 may carry a path, 1 gives none quietly, and anything else is logged.
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::string out = m_output;
        // One path, ended by a newline; anything after the first line is not ours.
        size_t nl = out.find('\n');
        if (nl != std::string::npos) out.resize(nl);
        if (!out.empty()) path = out;
    } else if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 1) {
        // The user closed the chooser.
    } else {
        Debug::Log("Gallery: the file chooser failed");
    }
    Callback done = std::move(m_waiting);
    // Cleared explicitly because moving from it leaves an unspecified value.
    m_waiting = nullptr;
    Deliver(std::move(done), std::move(path));
}

void GalleryPicker::Update() {
    PollChooser();
    if (m_ready.empty()) return;
    std::vector<Pending> ready;
    // Callbacks may call PickImage again; its entries then land in the emptied m_ready and wait
    // for the next Update.
    ready.swap(m_ready);
    for (Pending& p : ready) p.done(p.path);
}

// Ends a running chooser and waits for it, so no zombie process remains. Pending callbacks are
// dropped without being called. The fields are reset, so the destructor's second call finds
// nothing to release.
void GalleryPicker::OnDestroy() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    if (m_pipe >= 0) {
        ::close(m_pipe);
        m_pipe = -1;
    }
    m_ready.clear();
    m_waiting = nullptr;
    m_busy = false;
}

}  // namespace engine

/*
 * Wraps POSIX calls and std::filesystem so that file errors come back as false, an empty result or
 * a reason string. An atomic write fills a sibling temporary file and renames it over the target
 * once its data is synced; the cleanup of stale files recognises leftovers by the same suffix. A
 * successful atomic write, Delete or Move ends by calling platform::FilesChanged. The only state
 * kept between calls is the fault callback.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Debug.h"
#include "engine/platform/Platform.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
std::function<bool(Files::WriteStep)>& Fault() {
    static std::function<bool(Files::WriteStep)> f;
    return f;
}
bool Injected(Files::WriteStep step) { return Fault() && Fault()(step); }

// write may take fewer bytes than asked, so the loop continues from where it stopped, and EINTR
// only causes a retry. On false, errno holds the reason and part of the data may be written.
bool WriteFully(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
}  // namespace

void Files::SetWriteFaultForTesting(std::function<bool(WriteStep)> fault) { Fault() = std::move(fault); }

bool Files::WriteAtomic(const std::string& path, const void* data, size_t size) {
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Placed beside the target because rename cannot cross file systems. The name is fixed per
    // path, so writes to one path must not overlap.
    const std::string tmp = path + kTemporarySuffix;
    // Logs before close and unlink, which may change errno. An injected fault can leave errno at
    // 0, which is then reported as EIO.
    auto fail = [&](const char* what, int fd) {
        Debug::Log("write failed (" + std::string(what) + ") " + path + ": " + std::strerror(errno ? errno : EIO));
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    errno = 0;
    if (Injected(WriteStep::Open)) return fail("open", -1);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", -1);
    const char* bytes = static_cast<const char*>(data);
    if (Injected(WriteStep::Write)) {
        WriteFully(fd, bytes, size / 2);  // a crash mid-write leaves a partial temporary file
        return fail("write", fd);
    }
    if (!WriteFully(fd, bytes, size)) return fail("write", fd);
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on incomplete content.
    if (Injected(WriteStep::Sync) || ::fsync(fd) != 0) return fail("sync", fd);
    // Passes -1 because the descriptor must not be closed a second time after a failed close.
    if (::close(fd) != 0) return fail("close", -1);
    if (Injected(WriteStep::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", -1);
    // Make the rename itself durable.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    platform::FilesChanged();
    return true;
}

std::optional<std::string> Files::ReadAll(const std::string& path, size_t maxBytes,
                                          std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "not found" : std::strerror(errno));
    struct stat st {};
    // Checks the open descriptor, not the path, so the file tested is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(tooLarge);
    }
    std::string out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    // The file may grow while it is read: read until its end, but never past the cap.
    for (;;) {
        if (have == out.size()) {
            if (out.size() > maxBytes) break;
            // One byte past the cap is enough to detect an oversized file. With maxBytes 10 and a
            // 10-byte file the buffer grows to 11: a read of 0 means it fits, while an eleventh
            // byte ends the loop and fails the check below.
            out.resize(std::min(maxBytes + 1, std::max<size_t>(out.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, &out[have], out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) return fail(tooLarge);
    out.resize(have);
    return out;
}

bool Files::IsRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}
bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}
bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}
// A missing path gives false, and an empty directory is removed just as a file is.
bool Files::Delete(const std::string& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec) && !ec;
    if (removed) platform::FilesChanged();
    return removed;
}
// Replaces an existing file at `to`; a move to another file system fails.
bool Files::Move(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) platform::FilesChanged();
    return !ec;
}
// Compares whole components of the resolved paths, so /a/bc is not inside /a/b, and a directory is
// not inside itself. An error while resolving gives false.
bool Files::IsInside(const std::string& path, const std::string& dir) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) return false;
    auto pi = p.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++pi) {
        if (di->empty()) continue;  // trailing separator
        if (pi == p.end() || *pi != *di) return false;
    }
    return pi != p.end();
}
int Files::RemoveStaleTemporaryFiles(const std::string& dir, const std::string& prefix,
                                     const std::string& suffix) {
    const std::string end = suffix + kTemporarySuffix;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), stop; !ec && it != stop; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test keeps the prefix and the ending from sharing characters: with prefix
        // "a." and suffix ".b", "a.b.tmp" has 7 characters but needs at least 8.
        if (name.size() < prefix.size() + end.size() || !name.starts_with(prefix) ||
            !name.ends_with(end))
            continue;
        // Separate from ec, which controls the loop, so one file that cannot be removed does not
        // end the scan.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || !fs::remove(it->path(), fileEc)) continue;
        Debug::Log("removed the stale temporary file " + it->path().string());
        ++removed;
    }
    return removed;
}

std::vector<std::string> Files::List(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine

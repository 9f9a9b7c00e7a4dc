#pragma once
// File helpers for everything the app keeps: one atomic whole-file write (temporary file,
// fsync, rename, fsync of the directory), so an interrupted save never leaves a cut-off file,
// and one safe whole-file read.
//
// Read every file through ReadAll, with a cap that fits what the file holds: paths come from
// files the user can edit and from pickers, and may name a directory, a FIFO, a device such as
// /dev/zero or a huge file. ReadAll takes only regular files, never blocks on opening, and
// never holds more than the cap in memory. For a library that insists on a path, check
// IsRegularFile first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    /// Steps of an atomic write, in order; a fault injected at a step makes the write fail there.
    enum class WriteStep { Open, Write, Sync, Rename };

    /// Suffix of the temporary file an atomic write of `path` goes through (path + suffix).
    static constexpr const char* kTemporarySuffix = ".tmp";

    /// Writes `data` to `path` so that readers see either the old file or the whole new one.
    /// Creates missing parent directories. On failure returns false, writes a log line and
    /// leaves any previous file untouched.
    static bool WriteAtomic(const std::string& path, const void* data, size_t size);
    static bool WriteAtomic(const std::string& path, const std::string& text) {
        return WriteAtomic(path, text.data(), text.size());
    }
    /// The default cap of ReadAll, in bytes (64 MiB: a large photo fits).
    static constexpr size_t kDefaultReadLimit = size_t{64} << 20;
    /// The whole content of the regular file `path` (links followed) if it holds at most
    /// `maxBytes` bytes; otherwise nullopt, with the reason in `*why` when given ("not found",
    /// "not a regular file", "larger than N bytes", or the system's error text).
    static std::optional<std::string> ReadAll(const std::string& path,
                                              size_t maxBytes = kDefaultReadLimit,
                                              std::string* why = nullptr);
    /// True if `path` names a regular file (links followed).
    static bool IsRegularFile(const std::string& path);
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    /// Creates a directory and its parents; true if it exists afterwards.
    static bool CreateDirectories(const std::string& path);
    /// Deletes a file; false (and no exception) if it could not be deleted.
    static bool Delete(const std::string& path);
    /// Renames; false on failure.
    static bool Move(const std::string& from, const std::string& to);
    /// True if `path` (resolved, following links) lies inside directory `dir`.
    static bool IsInside(const std::string& path, const std::string& dir);
    /// Deletes the temporary files that atomic writes of files in `dir` named `prefix`...`suffix`
    /// left when they were cut off (a kill mid-write): regular files in `dir` named
    /// prefix + anything + suffix + kTemporarySuffix. Call it at start, before anything writes
    /// there. Returns how many were deleted, with a log line for each.
    static int RemoveStaleTemporaryFiles(const std::string& dir, const std::string& prefix,
                                         const std::string& suffix);
    /// Regular files in a directory, sorted by name; empty if it cannot be read.
    static std::vector<std::string> List(const std::string& dir);

    /// Test hook: called before each step of every atomic write; returning true fails that step
    /// (for Write, after half of the data has reached the temporary file). Pass {} to clear.
    static void SetWriteFaultForTesting(std::function<bool(WriteStep)> fault);
};

}  // namespace engine

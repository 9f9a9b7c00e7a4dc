#pragma once
// File helpers for everything the app keeps: one atomic whole-file write (temporary file,
// fsync, rename, fsync of the directory), so an interrupted save never leaves a cut-off file.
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

    /// Writes `data` to `path` so that readers see either the old file or the whole new one.
    /// Creates missing parent directories. On failure returns false, writes a log line and
    /// leaves any previous file untouched.
    static bool WriteAtomic(const std::string& path, const void* data, size_t size);
    static bool WriteAtomic(const std::string& path, const std::string& text) {
        return WriteAtomic(path, text.data(), text.size());
    }
    /// The whole file, or nullopt if it cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path);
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
    /// Regular files in a directory, sorted by name; empty if it cannot be read.
    static std::vector<std::string> List(const std::string& dir);

    /// Test hook: called before each step of every atomic write; returning true fails that step
    /// (for Write, after half of the data has reached the temporary file). Pass {} to clear.
    static void SetWriteFaultForTesting(std::function<bool(WriteStep)> fault);
};

}  // namespace engine

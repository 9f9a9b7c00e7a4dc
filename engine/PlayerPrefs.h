#pragma once
// The preference store: ints, floats and strings by key, kept as one JSON file.
// Save() writes atomically; an unreadable file (not a JSON object, not a regular file, larger
// than kMaxFileBytes) is moved aside (never overwritten) and the store starts empty with a log
// line. An entry that cannot be read (wrong shape, an int outside 32 bits) is skipped alone
// with a log line, after a copy of the file is kept aside; every other entry is kept.
#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    /// The largest preferences file read, in bytes.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    /// Opens the store kept at `path`, reading it if it exists.
    explicit PreferenceStore(std::string path);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the store to disk; false (with a log line) if that failed.
    bool Save();

    const std::map<std::string, Value>& values() const { return m_values; }
    const std::string& path() const { return m_path; }

private:
    void Load();
    std::string m_path;
    std::map<std::string, Value> m_values;
};

/// The app's preference store, as game code reaches it.
class PlayerPrefs {
public:
    /// Makes `store` the current store (the app opens one at start; tests make their own).
    static void Use(PreferenceStore* store);
    static PreferenceStore& Store();

    static int GetInt(const std::string& key, int fallback = 0) { return Store().GetInt(key, fallback); }
    static float GetFloat(const std::string& key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
    static std::string GetString(const std::string& key, const std::string& fallback = "") {
        return Store().GetString(key, fallback);
    }
    static void SetInt(const std::string& key, int v) { Store().SetInt(key, v); }
    static void SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
    static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace engine

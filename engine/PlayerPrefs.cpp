#include "engine/PlayerPrefs.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"

namespace engine {

PreferenceStore::PreferenceStore(std::string path) : m_path(std::move(path)) { Load(); }

namespace {
// The stored value of one entry ({"int": 3}, {"float": 0.5} or {"string": "x"}), or nullopt
// when the entry is malformed or its number does not fit the type it names.
std::optional<PreferenceStore::Value> EntryValue(const nlohmann::json& v) {
    if (!v.is_object() || v.size() != 1) return std::nullopt;
    auto it = v.begin();
    if (it.key() == "int" && it->is_number_integer()) {
        // Read wide and check the range: get<int>() would wrap a large number silently.
        if (it->is_number_unsigned()) {
            const auto n = it->get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(n);
        }
        const auto n = it->get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(n);
    }
    if (it.key() == "float" && it->is_number()) {
        const double d = it->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(d);
    }
    if (it.key() == "string" && it->is_string()) return it->get<std::string>();
    return std::nullopt;
}

std::string StampedName(const std::string& path, const char* what) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::string name = path + what + std::to_string(stamp);
    for (int n = 1; Files::Exists(name); ++n)
        name = path + what + std::to_string(stamp) + "-" + std::to_string(n);
    return name;
}
}  // namespace

void PreferenceStore::Load() {
    m_values.clear();
    if (!Files::Exists(m_path)) return;
    std::string why;
    auto text = Files::ReadAll(m_path, kMaxFileBytes, &why);
    nlohmann::json j;
    if (text) j = nlohmann::json::parse(*text, nullptr, false);
    if (!text || !j.is_object()) {
        // Not a store at all (or a directory, a device, a huge file): keep it, start empty.
        const std::string aside = StampedName(m_path, ".unreadable-");
        Files::Move(m_path, aside);
        Debug::Log("preferences unreadable" + (text ? std::string() : " (" + why + ")") +
                   ", starting empty; old file kept as " + aside);
        return;
    }
    // Stored as {"key": {"int": 3}} so that an int and a float stay apart. A bad entry costs
    // only itself; the file is copied aside first, since the next save leaves the entry out.
    bool skipped = false;
    for (auto& [key, v] : j.items()) {
        if (auto value = EntryValue(v)) {
            m_values[key] = std::move(*value);
        } else {
            skipped = true;
            Debug::Log("preferences: skipped the unreadable entry \"" + key +
                       "\": " + v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }
    if (skipped) {
        const std::string copy = StampedName(m_path, ".unreadable-");
        if (Files::WriteAtomic(copy, *text))
            Debug::Log("preferences: the file as read is kept as " + copy);
    }
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (auto p = std::get_if<int>(&it->second)) return *p;
    return fallback;
}
float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (auto p = std::get_if<float>(&it->second)) return *p;
    return fallback;
}
std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    return fallback;
}
void PreferenceStore::SetInt(const std::string& key, int value) { m_values[key] = value; }
void PreferenceStore::SetFloat(const std::string& key, float value) { m_values[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { m_values[key] = value; }
bool PreferenceStore::HasKey(const std::string& key) const { return m_values.count(key) != 0; }
void PreferenceStore::DeleteKey(const std::string& key) { m_values.erase(key); }
void PreferenceStore::DeleteAll() { m_values.clear(); }

bool PreferenceStore::Save() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, v] : m_values) {
        if (auto i = std::get_if<int>(&v)) j[key] = {{"int", *i}};
        else if (auto f = std::get_if<float>(&v)) j[key] = {{"float", *f}};
        else j[key] = {{"string", std::get<std::string>(v)}};
    }
    std::string text;
    try {
        text = j.dump(2);
    } catch (const nlohmann::json::exception& e) {
        // A string that is not UTF-8 cannot be stored as it is; keep everything else.
        Debug::Log(
            std::string(
                "preferences: text that is not UTF-8 is stored with replacement characters (") +
            e.what() + ")");
        text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return Files::WriteAtomic(m_path, text + "\n");
}

namespace {
PreferenceStore* g_store = nullptr;
}
void PlayerPrefs::Use(PreferenceStore* store) { g_store = store; }
PreferenceStore& PlayerPrefs::Store() {
    if (!g_store) {
        // Game code may touch preferences before the app opened them (tests, tools).
        static std::unique_ptr<PreferenceStore> fallback;
        fallback = std::make_unique<PreferenceStore>(Application::preferencesPath());
        g_store = fallback.get();
    }
    return *g_store;
}

}  // namespace engine

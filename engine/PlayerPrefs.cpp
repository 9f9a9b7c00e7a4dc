#include "engine/PlayerPrefs.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"

namespace engine {

PreferenceStore::PreferenceStore(std::string path) : m_path(std::move(path)) { Load(); }

void PreferenceStore::Load() {
    m_values.clear();
    if (!Files::Exists(m_path)) return;
    auto text = Files::ReadAll(m_path);
    bool ok = text.has_value();
    if (ok) {
        // Stored as {"key": {"int": 3}} so that an int and a float stay apart.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        ok = j.is_object();
        if (ok) {
            for (auto& [key, v] : j.items()) {
                if (!v.is_object() || v.size() != 1) { ok = false; break; }
                auto it = v.begin();
                if (it.key() == "int" && it->is_number_integer()) m_values[key] = it->get<int>();
                else if (it.key() == "float" && it->is_number()) m_values[key] = it->get<float>();
                else if (it.key() == "string" && it->is_string()) m_values[key] = it->get<std::string>();
                else { ok = false; break; }
            }
        }
    }
    if (!ok) {
        m_values.clear();
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        const std::string aside = m_path + ".unreadable-" + std::to_string(stamp);
        Files::Move(m_path, aside);
        Debug::Log("preferences unreadable, starting empty; old file kept as " + aside);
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
    return Files::WriteAtomic(m_path, j.dump(2) + "\n");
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

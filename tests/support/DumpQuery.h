#pragma once
// Reading a state dump (the script command `dump`) and preparing script text.
#include <nlohmann/json.hpp>
#include <string>

namespace mugloo_test {

/// The first object called `name` in the dump, or null.
inline const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& name) {
    if (!dump.contains("objects")) return nullptr;
    for (const nlohmann::json& o : dump["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

/// `text` with every `from` replaced by `to` (e.g. a script's output folder by a test's own).
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace mugloo_test

#pragma once
// Reading a state dump (the script command `dump`): objects by name.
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

}  // namespace mugloo_test

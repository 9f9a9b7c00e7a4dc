#pragma once
// Reading one member of a save-file record.
#include <nlohmann/json.hpp>

namespace characters {

/// Reads member `key` of object `j` into `out`. An absent or null member leaves `out` as it
/// is; a record that is not an object, or a member of the wrong type, throws.
template <class T>
void ReadMember(const nlohmann::ordered_json& j, const char* key, T& out) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object", &j);
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    out = it->template get<T>();
}

}  // namespace characters

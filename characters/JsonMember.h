#pragma once
// Reading one member of a save-file record.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace characters {

/// Reads member `key` of object `j` into `out`. An absent or null member leaves `out` as it
/// is; a record that is not an object, a member of the wrong type, or a number that does not
/// fit `T` (it would wrap), throws.
template <class T>
void ReadMember(const nlohmann::ordered_json& j, const char* key, T& out) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object", &j);
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (!it->is_number_integer())
            throw nlohmann::json::type_error::create(302, std::string(key) + " is not an integer",
                                                     &j);
        const bool fits = it->is_number_unsigned()
                              ? it->template get<uint64_t>() <=
                                    static_cast<uint64_t>(std::numeric_limits<T>::max())
                              : it->template get<int64_t>() >=
                                        static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                    it->template get<int64_t>() <=
                                        static_cast<int64_t>(std::numeric_limits<T>::max());
        if (!fits)
            throw nlohmann::json::out_of_range::create(406, std::string(key) + " is out of range",
                                                       &j);
    }
    out = it->template get<T>();
}

}  // namespace characters

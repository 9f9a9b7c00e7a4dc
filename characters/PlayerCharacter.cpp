#include "characters/PlayerCharacter.h"

#include <nlohmann/json.hpp>

namespace characters {
namespace {

// An absent or null member leaves `out` as it is; a member of the wrong type throws.
template <class T>
void Read(const nlohmann::ordered_json& j, const char* key, T& out) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object", &j);
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    out = it->template get<T>();
}

}  // namespace

nlohmann::ordered_json PlayerCharacter::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["PlayerId"] = PlayerId;
    j["ImageFilePath"] = ImageFilePath;
    j["HasAlternateImage"] = HasAlternateImage;
    j["AlternativeImageFilePath"] = AlternativeImageFilePath;
    j["isDefaultChar"] = isDefaultChar;
    nlohmann::ordered_json ref = nlohmann::ordered_json::object();
    ref["instanceID"] = GObject.instanceID;
    j["GObject"] = ref;
    return j;
}

PlayerCharacter PlayerCharacter::FromJson(const nlohmann::ordered_json& j) {
    PlayerCharacter p;
    Read(j, "PlayerId", p.PlayerId);
    Read(j, "ImageFilePath", p.ImageFilePath);
    Read(j, "HasAlternateImage", p.HasAlternateImage);
    Read(j, "AlternativeImageFilePath", p.AlternativeImageFilePath);
    Read(j, "isDefaultChar", p.isDefaultChar);
    if (auto it = j.find("GObject"); it != j.end() && !it->is_null())
        Read(*it, "instanceID", p.GObject.instanceID);
    return p;
}

}  // namespace characters

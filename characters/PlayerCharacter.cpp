/*
 * Converts a character record to and from JSON. ToJson writes every member, set or not, and
 * FromJson fills a default record through ReadMember.
 */
#include "characters/PlayerCharacter.h"

#include <nlohmann/json.hpp>

#include "characters/JsonMember.h"

namespace characters {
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
    ReadMember(j, "PlayerId", p.PlayerId);
    ReadMember(j, "ImageFilePath", p.ImageFilePath);
    ReadMember(j, "HasAlternateImage", p.HasAlternateImage);
    ReadMember(j, "AlternativeImageFilePath", p.AlternativeImageFilePath);
    ReadMember(j, "isDefaultChar", p.isDefaultChar);
    // The reference is a nested object, so it is looked up here and its one member read from
    // inside it. An absent or null one leaves instance 0; one that is not an object makes
    // ReadMember throw.
    if (auto it = j.find("GObject"); it != j.end() && !it->is_null())
        ReadMember(*it, "instanceID", p.GObject.instanceID);
    return p;
}

}  // namespace characters

#pragma once
// One character of the save file: an id and the path of its face image.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace characters {

struct PlayerCharacter {
    /// The file's stand-in for a scene object reference: an unset reference is instance 0.
    struct ObjectReference {
        int instanceID = 0;
        bool operator==(const ObjectReference&) const = default;
    };

    /// The character's id: a GUID in its 36-character lowercase text form.
    std::string PlayerId;
    /// Full path of the face image (a PNG in the data directory).
    std::string ImageFilePath;
    /// Whether a second image belongs to the character; always false here.
    bool HasAlternateImage = false;
    /// Path of that second image; always empty here.
    std::string AlternativeImageFilePath;
    /// Always false; the default character is SaveData::DefaultCharacterId.
    bool isDefaultChar = false;
    /// Never set; kept so the file keeps its "GObject" member.
    ObjectReference GObject;

    PlayerCharacter() = default;
    /// A character with id `id` and nothing else set.
    explicit PlayerCharacter(std::string id) : PlayerId(std::move(id)) {}
    bool operator==(const PlayerCharacter&) const = default;

    /// The record as a JSON object, members in declaration order.
    nlohmann::ordered_json ToJson() const;
    /// A record from a JSON object; absent or null members keep their defaults. Throws
    /// nlohmann::json::exception when the value or a member has the wrong type.
    static PlayerCharacter FromJson(const nlohmann::ordered_json& j);
};

}  // namespace characters

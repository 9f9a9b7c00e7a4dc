#pragma once
// The user's characters: the record kept in memory for the whole run and stored as the JSON
// file savedata.txt (pretty-printed, members in declaration order, every member present).
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "characters/GameType.h"
#include "characters/PlayerCharacter.h"

namespace characters {

class SaveData {
public:
    /// Debug switch of the record (not part of the file).
    static constexpr bool DEBUG_ON = true;

    /// Two entries, for game ids "1" and "2".
    std::vector<GameType> GameTypes;
    /// The characters, in the order they were created.
    std::vector<PlayerCharacter> AllPlayers;
    /// PlayerId of the default character; "" when there is none.
    std::string DefaultCharacterId;
    /// Never set; written as [].
    std::vector<std::string> OtherCharactersId;

    /// An empty record: no characters, the two GameTypes; logs "savedata constructor".
    SaveData();
    bool operator==(const SaveData&) const = default;

    /// Appends a character for `imagePath` with a fresh GUID and returns the id. The default
    /// is left alone; the other two arguments are not stored.
    std::string AddPlayer(const std::string& imagePath, bool alternateImage = false,
                          const std::string& alternateImagePath = "");
    /// The first character whose id equals `id` exactly, or nullptr ("empty id" for "").
    PlayerCharacter* FindPlayer(const std::string& id);
    /// Sets DefaultCharacterId, unchecked.
    void SetDefaultPlayer(const std::string& id);
    /// The default character's image path, or "" when there is none or it is gone.
    std::string GetDefaultPlayerPath();
    /// Removes a character and its image file(s), moving the default to the first remaining
    /// character when it was the default. Only files inside the data directory are deleted.
    /// Does not write the file.
    void RemovePlayer(const std::string& id);
    /// Logs "ListPlayers" and every PlayerId.
    void ListPlayers() const;

    /// Writes the whole record to `filePath` atomically; false (with a log line) on failure,
    /// leaving any earlier file as it was; this includes a record that cannot be written as
    /// JSON (a path that is not UTF-8). Never throws.
    bool WriteToFile(const std::string& filePath) const;
    /// The record in `filePath`; a new record when the file is missing, empty or unreadable.
    /// A file that is not a valid save record, not a regular file or larger than kMaxFileBytes
    /// is moved aside (".broken-..." next to it) first. When entries had to be skipped (see
    /// FromJson), the record holds the rest and a copy of the file is kept aside.
    static SaveData ReadFromFile(const std::string& filePath);
    /// The largest save file read, in bytes.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    /// The record as JSON, members in declaration order.
    nlohmann::ordered_json ToJson() const;
    /// The file's text: ToJson().dump(4).
    std::string ToJsonText() const;
    /// A record from JSON: starts from a new record and takes every member present. An entry
    /// of "AllPlayers" or "GameTypes", or another member, that cannot be read is skipped with
    /// a log line and described in `*skipped` when given. Throws nlohmann::json::exception
    /// when `j` is not an object or its "AllPlayers" is not a list.
    static SaveData FromJson(const nlohmann::ordered_json& j,
                             std::vector<std::string>* skipped = nullptr);

    /// A new GUID, 36 characters: lowercase hex digits in groups of 8-4-4-4-12.
    static std::string NewGuid();
};

}  // namespace characters

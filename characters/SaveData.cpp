#include "characters/SaveData.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "characters/JsonMember.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "shell/GameSettings.h"

namespace characters {
namespace {

using engine::Debug;
using engine::Files;

// A name next to `path` for keeping an unreadable file: path.broken-YYYYmmdd-HHMMSS[-n].
std::string AsideName(const std::string& path) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".broken-" + stamp;
    std::string name = base;
    for (int n = 1; Files::Exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Deletes an image of a removed character, but only inside the data directory: the paths
// come from a file the user can edit.
void DeleteImage(const std::string& path) {
    if (path.empty()) return;
    const std::string& dataDir = shell::GameSettings::SAVE_DATA_PATH;
    if (dataDir.empty() || !Files::IsInside(path, dataDir)) {
        Debug::Log("not deleting " + path + ": it is not inside the data directory");
        return;
    }
    // A file that is already gone does not stop the removal.
    if (Files::Exists(path) && !Files::Delete(path)) Debug::Log("could not delete " + path);
}

}  // namespace

SaveData::SaveData() {
    GameTypes.emplace_back("1");
    GameTypes.emplace_back("2");
    Debug::Log("savedata constructor");
}

std::string SaveData::NewGuid() {
    // Ids must be unique, not repeatable: a source of its own, apart from the seeded game one.
    static std::mt19937_64 gen{[] {
        std::random_device rd;
        std::seed_seq seq{
            rd(), rd(), rd(), rd(),
            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seq);
    }()};
    unsigned char b[16];
    for (int i = 0; i < 16; i += 8) {
        uint64_t v = gen();
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char out[37];
    std::snprintf(out, sizeof out,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

std::string SaveData::AddPlayer(const std::string& imagePath, bool /*alternateImage*/,
                                const std::string& /*alternateImagePath*/) {
    PlayerCharacter p(NewGuid());
    p.ImageFilePath = imagePath;
    AllPlayers.push_back(p);
    return p.PlayerId;
}

PlayerCharacter* SaveData::FindPlayer(const std::string& id) {
    if (id.empty()) {
        Debug::Log("empty id");
        return nullptr;
    }
    for (auto& p : AllPlayers)
        if (p.PlayerId == id) return &p;
    return nullptr;
}

void SaveData::SetDefaultPlayer(const std::string& id) {
    DefaultCharacterId = id;
}

std::string SaveData::GetDefaultPlayerPath() {
    if (DefaultCharacterId.empty()) return "";
    PlayerCharacter* p = FindPlayer(DefaultCharacterId);
    if (!p) return "";
    Debug::Log("GetDefaultPlayerPath after " + DefaultCharacterId);
    return p->ImageFilePath;
}

void SaveData::RemovePlayer(const std::string& id) {
    PlayerCharacter* p = FindPlayer(id);
    if (!p) return;
    DeleteImage(p->ImageFilePath);
    if (p->HasAlternateImage) DeleteImage(p->AlternativeImageFilePath);
    AllPlayers.erase(AllPlayers.begin() + (p - AllPlayers.data()));
    if (DefaultCharacterId == id) {
        if (AllPlayers.empty()) {
            DefaultCharacterId = "";
            Debug::Log("set default to zero");
        } else {
            DefaultCharacterId = AllPlayers.front().PlayerId;
            Debug::Log("set default to first element " + DefaultCharacterId);
        }
    }
    ListPlayers();
}

void SaveData::ListPlayers() const {
    Debug::Log("ListPlayers");
    for (const auto& p : AllPlayers) Debug::Log(p.PlayerId);
}

nlohmann::ordered_json SaveData::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["GameTypes"] = nlohmann::ordered_json::array();
    for (const auto& g : GameTypes) j["GameTypes"].push_back(g.ToJson());
    j["AllPlayers"] = nlohmann::ordered_json::array();
    for (const auto& p : AllPlayers) j["AllPlayers"].push_back(p.ToJson());
    j["DefaultCharacterId"] = DefaultCharacterId;
    j["OtherCharactersId"] = OtherCharactersId;
    return j;
}

std::string SaveData::ToJsonText() const {
    return ToJson().dump(4);
}

SaveData SaveData::FromJson(const nlohmann::ordered_json& j, std::vector<std::string>* skipped) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "the save record is not an object", &j);
    SaveData s;
    // One bad entry or member costs only itself: the rest of the record is kept.
    auto skip = [&](const std::string& what, const std::exception& e) {
        const std::string line = what + " (" + e.what() + ")";
        Debug::Log("ReadFromFile: skipped " + line);
        if (skipped) skipped->push_back(line);
    };
    auto each = [&](const char* key, auto&& read) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        if (!it->is_array()) {
            const auto e =
                nlohmann::json::type_error::create(302, std::string(key) + " is not a list", &*it);
            // Without its list of characters the record holds nothing worth keeping in place.
            if (std::string(key) == "AllPlayers") throw e;
            skip(key, e);
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            try {
                read((*it)[i]);
            } catch (const nlohmann::json::exception& e) {
                skip(std::string(key) + "[" + std::to_string(i) + "]", e);
            }
        }
    };
    if (auto it = j.find("GameTypes"); it != j.end() && it->is_array()) s.GameTypes.clear();
    each("GameTypes",
         [&](const nlohmann::ordered_json& g) { s.GameTypes.push_back(GameType::FromJson(g)); });
    each("AllPlayers", [&](const nlohmann::ordered_json& p) {
        s.AllPlayers.push_back(PlayerCharacter::FromJson(p));
    });
    try {
        ReadMember(j, "DefaultCharacterId", s.DefaultCharacterId);
    } catch (const nlohmann::json::exception& e) {
        skip("DefaultCharacterId", e);
    }
    try {
        ReadMember(j, "OtherCharactersId", s.OtherCharactersId);
    } catch (const nlohmann::json::exception& e) {
        skip("OtherCharactersId", e);
    }
    return s;
}

bool SaveData::WriteToFile(const std::string& filePath) const {
    std::string text;
    try {
        text = ToJsonText();
    } catch (const nlohmann::json::exception& e) {
        // A path that is not UTF-8 (a data folder with such a name) cannot be written as JSON.
        Debug::Log("WriteToFile(" + filePath + ") failed: the record cannot be written as JSON (" +
                   e.what() + "); the previous file is kept");
        return false;
    }
    // WriteAtomic creates the data directory when it is missing, and replaces the file only
    // once the whole new text is on disk.
    if (!Files::WriteAtomic(filePath, text)) {
        Debug::Log("WriteToFile(" + filePath + ") failed; the previous file is kept");
        return false;
    }
    Debug::Log("WriteToFile(" + filePath + ") -- data:\n" + text);
    return true;
}

SaveData SaveData::ReadFromFile(const std::string& filePath) {
    Debug::Log("SaveData ReadFromFile");
    if (!Files::Exists(filePath)) {
        Debug::Log("ReadFromFile(" + filePath + ") -- file not found, returning new object");
        return SaveData();
    }
    // Keeps an unreadable file under a new name, so the next write cannot destroy what may
    // still be recovered from it by hand.
    auto moveAside = [&](const std::string& why) {
        const std::string aside = AsideName(filePath);
        if (Files::Move(filePath, aside))
            Debug::Log("File: '" + filePath + "' is not a valid save file (" + why +
                       "); kept as '" + aside + "'. Returning default SaveData");
        else
            Debug::Log("File: '" + filePath + "' is not a valid save file (" + why +
                       ") and could not be moved aside. Returning default SaveData");
        return SaveData();
    };
    std::string why;
    std::optional<std::string> text = Files::ReadAll(filePath, kMaxFileBytes, &why);
    // A directory, a device or a huge file in its place is no save file either.
    if (!text) return moveAside("cannot read it: " + why);
    Debug::Log("ReadFromFile(" + filePath + ")\ncontents:\n" + *text);
    if (text->empty()) {
        Debug::Log("File: '" + filePath + "' is empty. Returning default SaveData");
        return SaveData();
    }
    Debug::Log("not empty file");
    try {
        std::vector<std::string> skipped;
        SaveData s = FromJson(nlohmann::ordered_json::parse(*text), &skipped);
        if (!skipped.empty()) {
            // The next write leaves the skipped entries out: keep the file as it was read.
            const std::string copy = AsideName(filePath);
            if (Files::WriteAtomic(copy, *text))
                Debug::Log("File: '" + filePath +
                           "' had entries that were skipped; the file as read is kept as '" + copy +
                           "'");
        }
        return s;
    } catch (const nlohmann::json::exception& e) {
        return moveAside(e.what());
    }
}

}  // namespace characters

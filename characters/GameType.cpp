#include "characters/GameType.h"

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

nlohmann::ordered_json GameType::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["GameId"] = GameId;
    j["MainPlayer"] = MainPlayer;
    j["OtherPlayers"] = OtherPlayers;
    return j;
}

GameType GameType::FromJson(const nlohmann::ordered_json& j) {
    GameType g;
    Read(j, "GameId", g.GameId);
    Read(j, "MainPlayer", g.MainPlayer);
    Read(j, "OtherPlayers", g.OtherPlayers);
    return g;
}

}  // namespace characters

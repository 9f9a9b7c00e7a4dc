/*
 * Converts a game record to and from JSON: ToJson writes the members even when empty, while
 * FromJson starts from a default record and overwrites what ReadMember finds present and not null.
 */
#include "characters/GameType.h"

#include <nlohmann/json.hpp>

#include "characters/JsonMember.h"

namespace characters {
nlohmann::ordered_json GameType::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["GameId"] = GameId;
    j["MainPlayer"] = MainPlayer;
    j["OtherPlayers"] = OtherPlayers;
    return j;
}

GameType GameType::FromJson(const nlohmann::ordered_json& j) {
    GameType g;
    ReadMember(j, "GameId", g.GameId);
    ReadMember(j, "MainPlayer", g.MainPlayer);
    ReadMember(j, "OtherPlayers", g.OtherPlayers);
    return g;
}

}  // namespace characters

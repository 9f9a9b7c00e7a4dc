#pragma once
// One entry of the save file's game list: a game id and the players chosen for it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace characters {

struct GameType {
    /// The game id ("1" or "2").
    std::string GameId;
    /// Never set; written as "".
    std::string MainPlayer;
    /// Always empty; written as [].
    std::vector<std::string> OtherPlayers;

    GameType() = default;
    explicit GameType(std::string gameId) : GameId(std::move(gameId)) {}
    bool operator==(const GameType&) const = default;

    /// The record as a JSON object, members in declaration order.
    nlohmann::ordered_json ToJson() const;
    /// A record from a JSON object; absent or null members keep their defaults. Throws
    /// nlohmann::json::exception when the value or a member has the wrong type.
    static GameType FromJson(const nlohmann::ordered_json& j);
};

}  // namespace characters

#pragma once
// The eight games: game id, title scene and game scene.
#include <array>
#include <string>
#include <string_view>

namespace shell {

struct GameEntry {
    const char* gameId;
    const char* titleScene;  // the game's title menu ("back")
    const char* gameScene;   // the game itself ("start", "restart")
};

inline constexpr std::array<GameEntry, 8> kGames{{
    {"1", "MainMenuFlappy", "GameSceneFlappy"},
    {"2", "MainMenuChef", "GameSceneChef"},
    {"3", "WAMStartMenu", "WAMGame"},
    {"4", "MainMenuKungFu", "GameSceneKungFu"},
    {"5", "MainMenuInvaders", "GameSceneInvaders"},
    {"6", "MainMenuPeopleCounter", "GameScenePeopleCounter"},
    {"7", "MainMenuNinja", "GameSceneNinja"},
    {"8", "MainMenuGoalkeeper", "GameSceneGoalkeeper"},
}};

/// The entry whose id equals `gameId` exactly, or null.
inline const GameEntry* FindGame(std::string_view gameId) {
    for (const auto& g : kGames)
        if (gameId == g.gameId) return &g;
    return nullptr;
}

inline constexpr const char* kHomeScene = "HomeScene";

}  // namespace shell

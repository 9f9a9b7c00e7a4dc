#pragma once
// The eight games: game id, title scene, game scene and where each keeps its best score.
#include <array>
#include <string>
#include <string_view>

namespace shell {

struct GameEntry {
    const char* gameId;
    const char* titleScene;  // the game's title menu ("back")
    const char* gameScene;   // the game itself ("start", "restart")
    const char* bestKey;     // the preference holding its best score (null: it keeps none)
};

inline constexpr std::array<GameEntry, 8> kGames{{
    {"1", "MainMenuFlappy", "GameSceneFlappy", "highscore-g1"},
    {"2", "MainMenuChef", "GameSceneChef", "highscore-g2"},
    {"3", "WAMStartMenu", "WAMGame", "highscore-g3"},
    {"4", "MainMenuKungFu", "GameSceneKungFu", "highscore-g4"},
    {"5", "MainMenuInvaders", "GameSceneInvaders", "rounds"},  // the best wave reached
    {"6", "MainMenuPeopleCounter", "GameScenePeopleCounter", "highscore-g6"},
    {"7", "MainMenuNinja", "GameSceneNinja", "highscore-g7"},
    {"8", "MainMenuGoalkeeper", "GameSceneGoalkeeper", nullptr},
}};

/// The entry whose id equals `gameId` exactly, or null.
inline const GameEntry* FindGame(std::string_view gameId) {
    for (const auto& g : kGames)
        if (gameId == g.gameId) return &g;
    return nullptr;
}

/// The entry whose title scene is `scene`, or null.
inline const GameEntry* FindGameByTitle(std::string_view scene) {
    for (const auto& g : kGames)
        if (scene == g.titleScene) return &g;
    return nullptr;
}

inline constexpr const char* kHomeScene = "HomeScene";

}  // namespace shell

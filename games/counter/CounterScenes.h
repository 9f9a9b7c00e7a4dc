#pragma once
// The people counter's scenes, "MainMenuPeopleCounter" (title menu) and
// "GameScenePeopleCounter" (the game), and the templates of its walking characters.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace counter {

inline constexpr const char* kTitleScene = "MainMenuPeopleCounter";
inline constexpr const char* kGameScene = "GameScenePeopleCounter";
inline constexpr const char* kGameId = "6";

/// Feet heights (world units) of the street's lanes, one spawn point each, top to bottom.
inline constexpr float kLaneY[] = {0.55f, 0.0f, -0.55f, -1.1f, -1.65f, -2.2f};

/// Registers both scenes and every character template on `engine`.
void RegisterScenes(engine::Engine& engine);

/// Names of the character templates that RegisterScenes adds: the good ones (with a
/// "default-face" child), the bad ones of the early rounds and those of the final rounds.
const std::vector<std::string>& GoodTemplates();
const std::vector<std::string>& BadTemplates();
const std::vector<std::string>& FinalBadTemplates();

}  // namespace counter

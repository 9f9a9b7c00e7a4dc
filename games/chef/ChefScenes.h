#pragma once
// The chef game's scenes, "MainMenuChef" (title menu) and "GameSceneChef" (the game), and
// the templates of its falling items (tag "Food" or "Finish").
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace chef {

inline constexpr const char* kTitleScene = "MainMenuChef";
inline constexpr const char* kGameScene = "GameSceneChef";
inline constexpr const char* kGameId = "2";

/// Registers both scenes and every item template on `engine`.
void RegisterScenes(engine::Engine& engine);

/// Names of the item templates that RegisterScenes adds, foods first.
const std::vector<std::string>& FoodTemplates();
const std::vector<std::string>& HazardTemplates();

}  // namespace chef

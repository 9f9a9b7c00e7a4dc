#pragma once
// The flappy game's scenes: "MainMenuFlappy" (title menu), "GameSceneFlappy" (the game) and
// "MainMenu" (where the flyer's BackToMain goes: the same title menu), plus the obstacle
// template.
namespace engine {
class Engine;
}

namespace flappy {

inline constexpr const char* kTitleScene = "MainMenuFlappy";
inline constexpr const char* kGameScene = "GameSceneFlappy";
/// The scene PlayerScriptFlappy::BackToMain loads; it shows the flappy title menu.
inline constexpr const char* kBackToMainScene = "MainMenu";
inline constexpr const char* kGameId = "1";
/// The obstacle template: two pipes around a gap with a score trigger.
inline constexpr const char* kObstacleTemplate = "ObstacleFlappy";

/// Height of the gap between the pipes, world units.
inline constexpr float kGapHeight = 3.4f;
/// Where the flyer starts, world units.
inline constexpr float kFlyerX = -3.5f;
inline constexpr float kFlyerY = 0.5f;

/// Registers the scenes and the obstacle template on `engine`.
void RegisterScenes(engine::Engine& engine);

}  // namespace flappy

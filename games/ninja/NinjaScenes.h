#pragma once
// The ninja run's scenes: "MainMenuNinja" (title menu) and "GameSceneNinja" (the run), plus
// the templates the run makes: the ninja, the enemy, the teammate and the time coin.
#include <string>

namespace engine {
class Engine;
}

namespace ninja {

inline constexpr const char* kTitleScene = "MainMenuNinja";
inline constexpr const char* kGameScene = "GameSceneNinja";
inline constexpr const char* kGameId = "7";

/// Templates.
inline constexpr const char* kPlayerTemplate = "NinjaRunner";
inline constexpr const char* kEnemyTemplate = "NinjaEnemy";
inline constexpr const char* kTeammateTemplate = "NinjaTeammate";
inline constexpr const char* kCoinTemplate = "NinjaTimeCoin";

/// The view: the camera shows 2 x kViewHalfHeight world units of height; it stands
/// kCameraLead units ahead of the ninja, at height kCameraY.
inline constexpr float kViewHalfHeight = 7.0f;
inline constexpr float kCameraLead = 2.2f;
inline constexpr float kCameraY = 2.5f;
/// Height of the death plane's top edge.
inline constexpr float kDeathPlaneY = -6.0f;
/// The ninja's gravity scale.
inline constexpr float kPlayerGravityScale = 6.0f;
/// Widths of the platform blocks, world units, in the order of the block list.
inline constexpr float kBlockWidths[] = {16, 6, 9, 4, 16, 9, 6, 4};
/// Seconds a time coin stays when nobody takes it.
inline constexpr float kCoinLifetime = 3.0f;

/// The physics layer of obstacles and of the ground (named at registration).
int EnemyLayer();
int GroundLayer();
/// The layer of teammates' feet: it meets the ground only.
int FeetLayer();

/// Registers the scenes and templates on `engine`.
void RegisterScenes(engine::Engine& engine);

}  // namespace ninja

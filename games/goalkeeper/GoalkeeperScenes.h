#pragma once
// The goalkeeper game's scenes: "MainMenuGoalkeeper" (title menu) and "GameSceneGoalkeeper"
// (seven penalty kicks), plus the ball and marker templates and the physics layers they use.
namespace engine {
class Engine;
}

namespace goalkeeper {

inline constexpr const char* kTitleScene = "MainMenuGoalkeeper";
inline constexpr const char* kGameScene = "GameSceneGoalkeeper";
inline constexpr const char* kGameId = "8";
/// Templates: the ball, and the markers left where a kick was saved or scored.
inline constexpr const char* kBallTemplate = "BallGoalkeeper";
inline constexpr const char* kGreenTargetTemplate = "GreenTargetGoalkeeper";
inline constexpr const char* kRedTargetTemplate = "RedTargetGoalkeeper";
/// The layer of the keeper's bodies (they never touch each other).
inline constexpr const char* kKeeperLayer = "keeper";

/// The goal line (the ground the keeper stands on), world units.
inline constexpr float kGroundY = -0.3f;
/// The goal's inner box (the kick targets lie inside it), world units.
inline constexpr float kGoalHalfWidth = 2.3f;
inline constexpr float kGoalTop = 2.5f;
/// The top of the view, world units (camera size 5).
inline constexpr float kViewTop = 5.0f;

/// Names the game's physics layers and sets their collision rules on the current physics
/// system: keeper parts ignore each other; a ball that went in ("ballendlose") passes through
/// the keeper and an arrived ball ("ballend").
void SetUpLayers();

/// Registers the scenes and templates on `engine`.
void RegisterScenes(engine::Engine& engine);

}  // namespace goalkeeper

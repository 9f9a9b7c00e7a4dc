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

/// The game's physics layers: the keeper's parts, the walls that keep the keeper in view, an
/// arrived ball and a ball that went in.
inline constexpr const char* kKeeperLayer = "keeper";
inline constexpr const char* kBoundsLayer = "keeperbounds";
inline constexpr const char* kArrivedLayer = "ballend";
inline constexpr const char* kGoalLayer = "ballendlose";

/// The view: 10 units tall (camera size 5) at 9:16, so 5.625 units wide.
inline constexpr float kViewHalfHeight = 5.0f;
inline constexpr float kViewHalfWidth = 5.0f * 9.0f / 16.0f;
/// The goal line (the ground the keeper stands on), world units.
inline constexpr float kGroundY = -0.3f;
/// The goal's inner box (the kick targets lie inside it), world units.
inline constexpr float kGoalHalfWidth = 2.3f;
inline constexpr float kGoalTop = 2.5f;
/// The lowest edge of the ceiling that keeps a thrown keeper under the result row.
inline constexpr float kCeilingY = 4.4f;
/// Where the keeper's pelvis stands, world units.
inline constexpr float kPelvisX = 0.0f;
inline constexpr float kPelvisY = 0.55f;

/// Names the game's physics layers and sets their collision rules on the current physics
/// system: keeper parts ignore each other and the balls; the walls hold only the keeper; an
/// arrived ball and a ball that went in fall to the ground and pass through each other.
void SetUpLayers();

/// Registers the scenes and templates on `engine`.
void RegisterScenes(engine::Engine& engine);

}  // namespace goalkeeper

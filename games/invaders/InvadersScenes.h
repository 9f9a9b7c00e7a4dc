#pragma once
// The invaders game's scenes: "MainMenuInvaders" (the title menu over a backdrop of moving
// enemies) and "GameSceneInvaders" (the game), with the templates of its rounds, enemies and
// projectiles.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Invaders {

inline constexpr const char* kTitleScene = "MainMenuInvaders";
inline constexpr const char* kGameScene = "GameSceneInvaders";
inline constexpr const char* kGameId = "5";
inline constexpr const char* kPlayerShotTemplate = "InvadersPlayerShot";
inline constexpr const char* kEnemyShotTemplate = "InvadersEnemyShot";
inline constexpr const char* kMissileTemplate = "InvadersMissile";
inline constexpr const char* kPointsTextTemplate = "InvadersPointsText";
inline constexpr const char* kBombTemplate = "InvadersBomb";
inline constexpr const char* kBombBlastTemplate = "InvadersBombBlast";
inline constexpr const char* kBlackHoleTemplate = "InvadersBlackHole";

/// The round templates of the game, in play order.
const std::vector<std::string>& RoundTemplates();
/// The rounds the title scene's backdrop plays.
const std::vector<std::string>& MenuRoundTemplates();

/// Registers the scenes and templates on `engine`.
void RegisterScenes(engine::Engine& engine);

}  // namespace Invaders

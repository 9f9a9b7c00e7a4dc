#pragma once
// The kung-fu game's scenes: "MainMenuKungFu" (title menu) and "GameSceneKungFu" (the match),
// plus the templates the match creates: two attacker kinds, the soul and the effects.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace kungfu {

inline constexpr const char* kTitleScene = "MainMenuKungFu";
inline constexpr const char* kGameScene = "GameSceneKungFu";
inline constexpr const char* kGameId = "4";

/// Attacker templates: a quick bandit (100 hit points, 1 soul) and a slow brute (160 hit
/// points, 3 souls).
inline constexpr const char* kBanditTemplate = "KungFuBandit";
inline constexpr const char* kBruteTemplate = "KungFuBrute";
/// The soul a defeated attacker leaves, and the effects.
inline constexpr const char* kSoulTemplate = "KungFuSoul";
inline constexpr const char* kHitSparkTemplate = "KungFuHitSpark";
inline constexpr const char* kDieFxTemplate = "KungFuDieFX";
inline constexpr const char* kSoulFxTemplate = "KungFuSoulFX";
inline constexpr const char* kHerVanishTemplate = "KungFuHerVanish";

/// The floor line (world y) that the fighter, the VIP and the attackers stand on.
inline constexpr float kGroundY = -1.3f;
/// Where the fighter and the VIP start (world x).
inline constexpr float kFighterStartX = 0.3f;
inline constexpr float kHerStartX = -1.2f;
/// The floor's ends (world x); the fighter keeps Player::moveOffset inside them.
inline constexpr float kFloorMinX = -8.0f;
inline constexpr float kFloorMaxX = 42.0f;
/// The match length in seconds and the warning's run before the VIP is lost.
inline constexpr float kLevelSeconds = 60.0f;
inline constexpr float kFadeInDuration = 2.5f;

/// The attacker templates, in spawn order.
const std::vector<std::string>& AttackerTemplates();

/// Registers the scenes and templates on `engine`.
void RegisterScenes(engine::Engine& engine);

}  // namespace kungfu

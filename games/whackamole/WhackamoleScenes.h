#pragma once
// The whack-a-mole game's scenes, "WAMStartMenu" (title menu) and "WAMGame" (the game), and
// the templates they create: the mole kinds, the helmet debris, the point popup and the
// "Ready? Go!" sign.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace whackamole {

inline constexpr const char* kTitleScene = "WAMStartMenu";
inline constexpr const char* kGameScene = "WAMGame";
inline constexpr const char* kGameId = "3";

/// Mole templates: a plain brown mole, a golden one worth double, and a devil that costs time.
inline constexpr const char* kMolePlain = "WAMMoleBrown";
inline constexpr const char* kMoleGold = "WAMMoleGold";
inline constexpr const char* kMoleDevil = "WAMMoleDevil";
/// The two halves of a broken helmet, flying apart.
inline constexpr const char* kHelmetDebris = "WAMHelmetDebris";
/// The point (and "EXTRA TIME!") popup, with a child "Text".
inline constexpr const char* kBonusEffect = "WAMBonusEffect";
/// The "Ready? Go!" sign at the start.
inline constexpr const char* kReadyGoEffect = "WAMReadyGo";

/// The holes: 3 rows of 3, world positions of their centres, top row first.
inline constexpr int kHoleColumns = 3;
inline constexpr int kHoleRows = 3;
inline constexpr float kHoleSpacingX = 1.85f;
inline constexpr float kTopHoleY = 0.55f;
inline constexpr float kHoleSpacingY = 2.05f;

/// Registers both scenes and every template on `engine`.
void RegisterScenes(engine::Engine& engine);

/// The mole templates, as the controller's `moles` list holds them (repeats weight the pick).
const std::vector<std::string>& MoleTemplates();

}  // namespace whackamole

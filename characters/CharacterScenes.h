#pragma once
// The characters' scenes and templates: "CreateCharacterScene" (take or pick a photo, frame
// it, save the face), "PlayersScene" (the character menu after adding one) and
// "CameraCaptureScene" (the live camera), plus the menu's tile template. Other scenes embed
// the character menu with BuildPlayerMenu.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace characters {

class PlayerMenuController;
enum class SelectType;

inline constexpr const char* kCreateCharacterScene = "CreateCharacterScene";
inline constexpr const char* kPlayersScene = "PlayersScene";
inline constexpr const char* kCameraCaptureScene = "CameraCaptureScene";

/// Registers the three scenes and the tile template "PlayerMenuItem" on `engine`.
void RegisterScenes(engine::Engine& engine);

/// Builds a character menu panel ("PlayerMenu") filling `canvas` (an object with a Canvas or
/// a RectTransform under one) in `mode`; the panel starts shown or hidden. The controller
/// builds its tiles when its panel is first shown.
PlayerMenuController* BuildPlayerMenu(engine::GameObject* canvas, SelectType mode, bool shown);

}  // namespace characters

#pragma once
// The app's scenes and templates: each subsystem registers its own, and this file lists the
// scene order (position 0 is where the app starts).
namespace engine { class Engine; }

namespace app {

/// Name of the first scene, which holds the settings hub and the consent gate.
inline constexpr const char* kPreloadScene = "PreloadScene";

/// Registers every scene and template of the app on `engine` and sets the scene list.
void RegisterAll(engine::Engine& engine);

}  // namespace app

#pragma once
// The shell's scenes: the preload scene (settings hub at position 0, then the age and consent
// gate) and, until the home screen registers its own, an empty "HomeScene". Also sets up what
// the shell gives the rest of the app once per run: the analytics switches, the house adverts
// of the simulated ad network and the runner's `ads` command.
#include <string>

namespace engine {
class Engine;
}

namespace shell {

/// Registers the preload scene as `preloadSceneName` and an empty "HomeScene" (a later
/// registration of "HomeScene" replaces it). Call before the other scenes are registered.
void RegisterShellScenes(engine::Engine& engine, const std::string& preloadSceneName);

/// Builds the preload scene's objects in the current engine (its scene builder).
void BuildPreloadScene();

/// Once per run: GameSettings::onRuntimeMethodLoad, the house adverts and the `ads` command.
void InitShellOnce();

}  // namespace shell

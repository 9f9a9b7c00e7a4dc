#pragma once
#include <memory>

#include "app/Options.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {

/// Adds the app's subsystems to `eng` in frame order (input, UI events, physics, audio, tweens,
/// gestures, then `renderer` last). Headless options put sound on the game clock.
void AddSubsystems(engine::Engine& eng, const Options& options,
                   std::unique_ptr<engine::Renderer> renderer);

/// Runs the app with the given options; returns the process exit status.
int Run(const Options& options);

}  // namespace app

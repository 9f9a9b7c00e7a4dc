/*
 * Fills the engine's scene list by calling the registration function of each part of the app in
 * turn. The order of the calls matters: Play starts the app at position 0, and a script can load a
 * scene by its position with `load #N`.
 */
#include "app/Scenes.h"

#include "characters/CharacterScenes.h"
#include "engine/Engine.h"
#include "games/chef/ChefScenes.h"
#include "games/counter/CounterScenes.h"
#include "games/flappy/FlappyScenes.h"
#include "games/whackamole/WhackamoleScenes.h"
#include "games/goalkeeper/GoalkeeperScenes.h"
#include "games/kungfu/KungFuScenes.h"
#include "games/ninja/NinjaScenes.h"
#include "games/invaders/InvadersScenes.h"
#include "shell/HomeScene.h"
#include "shell/ShellScenes.h"

namespace app {

void RegisterAll(engine::Engine& engine) {
    // The preload scene first: position 0 is where the app starts.
    shell::RegisterShellScenes(engine, kPreloadScene);
    // Moving a call below can change which scene a script's `load #N` reaches.
    shell::RegisterHomeScene(engine);
    characters::RegisterScenes(engine);
    chef::RegisterScenes(engine);
    flappy::RegisterScenes(engine);
    whackamole::RegisterScenes(engine);
    goalkeeper::RegisterScenes(engine);
    kungfu::RegisterScenes(engine);
    counter::RegisterScenes(engine);
    ninja::RegisterScenes(engine);
    Invaders::RegisterScenes(engine);
}

}  // namespace app

#include "app/Scenes.h"

#include "engine/Engine.h"

namespace app {

void RegisterAll(engine::Engine& engine) {
    // Until the shell lands, the preload scene is empty and leads nowhere.
    engine.RegisterScene(kPreloadScene, [] {});
    engine.SetSceneList({kPreloadScene});
}

}  // namespace app

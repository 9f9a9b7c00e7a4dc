/*
 * Keeps one music object playing across scene loads. Awake lets a new copy withdraw when it finds
 * another tagged music object; Start then makes the survivor outlast its scene and subscribes it
 * to the scene-loaded event, which destroys it once a scene outside its list arrives.
 */
#include "games/whackamole/WAMGlobalMusic.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace whackamole {

void WAMGlobalMusic::Awake() {
    const auto tagged = engine::GameObject::FindGameObjectsWithTag(musicTag);
    if (tagged.size() < 2) return;
    for (engine::GameObject* o : tagged) {
        auto* other = o->GetComponent<WAMGlobalMusic>();
        if (other && other->instanceTime <= 0 && o != &gameObject()) {
            // The older copy plays on: this one is silent from now and goes at the frame's end.
            for (auto* source : gameObject().GetComponents<engine::AudioSource>())
                source->SetEnabled(false);
            engine::Destroy(&gameObject());
            return;
        }
    }
}

void WAMGlobalMusic::Start() {
    // Destroy acts at the frame's end, so a copy rejected in Awake may still get here and must not
    // become persistent.
    if (gameObject().destroyRequested()) return;
    engine::Engine& eng = gameObject().engine();
    eng.DontDestroyOnLoad(&gameObject());
    eng.sceneLoaded.Subscribe(*this, [this](const std::string& scene) {
        if (!scenes.empty() && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
            engine::Destroy(&gameObject());
    });
}

}  // namespace whackamole

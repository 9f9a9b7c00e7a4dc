/*
 * Carries out a menu button's action in two steps. The press operations go through Begin, which
 * resets the time scale, plays the sound and schedules the matching Execute operation by name;
 * that operation does the work once the delay has passed.
 */
#include "games/whackamole/WAMLoadLevel.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace whackamole {

// Begin passes these Execute names to Invoke as strings, so renaming one means changing it in both
// places.
WAMLoadLevel::WAMLoadLevel() {
    ExposeOperation("LoadLevel", &WAMLoadLevel::LoadLevel);
    ExposeOperation("RestartLevel", &WAMLoadLevel::RestartLevel);
    ExposeOperation("LoadURL", &WAMLoadLevel::LoadURL);
    ExposeOperation("ExecuteLoadLevel", &WAMLoadLevel::ExecuteLoadLevel);
    ExposeOperation("ExecuteRestartLevel", &WAMLoadLevel::ExecuteRestartLevel);
    ExposeOperation("ExecuteLoadURL", &WAMLoadLevel::ExecuteLoadURL);
}

void WAMLoadLevel::Start() {
    if (!soundSource && !soundSourceTag.empty())
        soundSource = engine::GameObject::FindWithTag(soundSourceTag);
}

void WAMLoadLevel::Begin(const std::string& step) {
    // A press on a paused screen still loads.
    engine::Time::SetTimeScale(1);
    if (soundSource && soundLoad)
        if (auto* source = soundSource->GetComponent<engine::AudioSource>())
            source->PlayOneShot(soundLoad);
    Invoke(step, loadDelay);
}

void WAMLoadLevel::LoadLevel() {
    Begin("ExecuteLoadLevel");
}
void WAMLoadLevel::RestartLevel() {
    Begin("ExecuteRestartLevel");
}
void WAMLoadLevel::LoadURL() {
    Begin("ExecuteLoadURL");
}

void WAMLoadLevel::ExecuteLoadLevel() {
    engine::SceneManager::LoadScene(levelName);
}

void WAMLoadLevel::ExecuteRestartLevel() {
    // The active scene is looked up after the delay, not at the press, and levelName plays no
    // part.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneName());
}

void WAMLoadLevel::ExecuteLoadURL() {
    // This build has no browser to hand an address to: it is only logged.
    engine::Debug::Log("no browser to open " + urlName);
}

}  // namespace whackamole

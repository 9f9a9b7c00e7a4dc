/*
 * Switches a sound source between full and no volume and remembers the choice. Awake starts from
 * the stored value, or from the source's own volume when none is stored. Both Awake and
 * ToggleSound then go through SetSound, which saves the value and brings the button and the source
 * into line with it.
 */
#include "games/whackamole/WAMToggleSound.h"

#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"

namespace whackamole {

WAMToggleSound::WAMToggleSound() {
    ExposeOperation("ToggleSound", &WAMToggleSound::ToggleSound);
    ExposeOperation("StartSound", &WAMToggleSound::StartSound);
}

void WAMToggleSound::FindSoundObject() {
    if (!soundObject && !soundObjectTag.empty())
        soundObject = engine::GameObject::FindWithTag(soundObjectTag);
}

void WAMToggleSound::Awake() {
    FindSoundObject();
    auto* source = soundObject ? soundObject->GetComponent<engine::AudioSource>() : nullptr;
    if (engine::PlayerPrefs::HasKey(playerPref))
        currentState = engine::PlayerPrefs::GetFloat(playerPref, currentState);
    else if (source)
        currentState = source->volume;
    SetSound();
}

void WAMToggleSound::SetSound() {
    FindSoundObject();
    engine::PlayerPrefs::SetFloat(playerPref, currentState);
    engine::PlayerPrefs::Save();
    // Exactly 1 gives full opacity; any other value shows the button at half.
    if (auto* graphic = GetComponent<engine::Graphic>())
        graphic->color.a = currentState == 1 ? 1.0f : 0.5f;
    if (soundObject)
        if (auto* source = soundObject->GetComponent<engine::AudioSource>())
            source->volume = currentState;
}

void WAMToggleSound::ToggleSound() {
    // Relies on the state being 0 or 1, which this swaps.
    currentState = 1 - currentState;
    SetSound();
}

void WAMToggleSound::StartSound() {
    FindSoundObject();
    if (soundObject)
        if (auto* source = soundObject->GetComponent<engine::AudioSource>()) source->Play();
}

}  // namespace whackamole

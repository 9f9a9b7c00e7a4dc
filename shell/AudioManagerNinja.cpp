/*
 * Flips the stored mute state and its picture, then passes the click on to the sound manager.
 */
#include "shell/AudioManagerNinja.h"

#include "engine/ui/Image.h"
#include "shell/MusicToggle.h"
#include "shell/Mute.h"

namespace shell {

AudioManagerNinja::AudioManagerNinja() {
    ExposeOperation("OnClickVolume", &AudioManagerNinja::OnClickVolume);
}

void AudioManagerNinja::Awake() {
    if (ButtonImage) ButtonImage->sprite = IsMuted() ? off : on;
}

void AudioManagerNinja::OnClickVolume() {
    const bool muteNow = !IsMuted();
    StoreMuted(muteNow);
    if (ButtonImage) ButtonImage->sprite = muteNow ? off : on;
    // Comes after StoreMuted, so an IsMuted call made from ToggleMusic reads the new state. A
    // manager without MusicToggle is skipped.
    if (auto* music = dynamic_cast<MusicToggle*>(soundManager.get())) music->ToggleMusic();
}

}  // namespace shell

/*
 * Drives a mute button on a UI image by setting the app-wide listener volume to 0 or 1 and storing
 * the choice; its two static functions also serve AudioControllerFlappy.
 */
#include "shell/AudioController.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "shell/Mute.h"

namespace shell {

AudioController::AudioController() {
    ExposeOperation("OnClickVolume", &AudioController::OnClickVolume);
}

bool AudioController::ApplyStoredVolume() {
    const bool muted = IsMuted();
    engine::AudioListener::volume = muted ? 0.0f : 1.0f;
    return muted;
}

// Reads the stored state once and derives both the volume and the new stored value from it, so the
// two can't disagree.
bool AudioController::ToggleVolume() {
    const bool muteNow = !IsMuted();
    engine::AudioListener::volume = muteNow ? 0.0f : 1.0f;
    StoreMuted(muteNow);
    return muteNow;
}

void AudioController::Awake() {
    const bool muted = ApplyStoredVolume();
    if (ButtonImage) ButtonImage->sprite = muted ? off : on;
}

void AudioController::OnClickVolume() {
    const bool muted = ToggleVolume();
    if (ButtonImage) ButtonImage->sprite = muted ? off : on;
}

void AudioController::StopMusic() {
    if (audioSource) audioSource->Stop();
}

void AudioController::PlayEffect(std::shared_ptr<const engine::AudioClip> clip) {
    if (audioSource && clip) audioSource->PlayOneShot(std::move(clip));
}

}  // namespace shell

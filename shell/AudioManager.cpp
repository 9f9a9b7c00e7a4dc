/*
 * Mutes one music source by stopping and restarting it, with the stored mute state deciding both
 * the picture and whether music begins in Start.
 */
#include "shell/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "shell/Mute.h"

namespace shell {

AudioManager::AudioManager() {
    ExposeOperation("OnClickVolume", &AudioManager::OnClickVolume);
}

void AudioManager::Awake() {
    if (ButtonImage) ButtonImage->sprite = IsMuted() ? off : on;
}

// The isPlaying check keeps music that is already running from being started a second time.
void AudioManager::Start() {
    if (!IsMuted() && audioSource && audioSource->clip && !audioSource->isPlaying())
        audioSource->Play();
}

// Branches on the state before the click, so the muted branch is the one that turns sound on.
void AudioManager::OnClickVolume() {
    if (IsMuted()) {
        if (audioSource && audioSource->clip) audioSource->Play();
        StoreMuted(false);
        if (ButtonImage) ButtonImage->sprite = on;
    } else {
        if (audioSource) audioSource->Stop();
        StoreMuted(true);
        if (ButtonImage) ButtonImage->sprite = off;
    }
}

void AudioManager::StopMusic() {
    if (audioSource) audioSource->Stop();
}

void AudioManager::PlayEffect(std::shared_ptr<const engine::AudioClip> clip) {
    if (audioSource && clip) audioSource->PlayOneShot(std::move(clip));
}

}  // namespace shell

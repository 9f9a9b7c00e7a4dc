/*
 * Forwards a clip to the source and stays silent when either is unset.
 */
#include "games/counter/AudioControllerCounter.h"

#include "engine/audio/AudioSource.h"

namespace counter {

void AudioControllerCounter::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace counter

/*
 * Plays a clip once, or does nothing if source or clip is unset.
 */
#include "games/chef/AudioManagerChef.h"

#include "engine/audio/AudioSource.h"

namespace chef {

void AudioManagerChef::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace chef

/*
 * Gives the play operations one shared guard and one PlayOneShot call on the same source.
 */
#include "games/goalkeeper/SoundManagerGoalkeeper.h"

#include "engine/audio/AudioSource.h"

namespace goalkeeper {

void SoundManagerGoalkeeper::Play(const ClipPtr& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace goalkeeper

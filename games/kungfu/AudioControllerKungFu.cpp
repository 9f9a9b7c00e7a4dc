/*
 * Plays one-shot effects through a single source. The Play methods end in PlayOver, which skips an
 * unset clip and records the clip before it looks for a source, so lastPlayed changes even without
 * one. The ready and attack sounds stop the source first; the others leave it running.
 */
#include "games/kungfu/AudioControllerKungFu.h"

#include "engine/Random.h"
#include "engine/audio/AudioSource.h"

namespace kungfu {

void AudioControllerKungFu::Start() {
    numHitClips = static_cast<int>(hitAudioClips.size());
}

void AudioControllerKungFu::PlayReadySound() {
    if (audioSource) audioSource->Stop();
    PlayOver(readySoundClip);
}

void AudioControllerKungFu::PlayAttackSound() {
    if (audioSource) audioSource->Stop();
    // Start may not have run yet when the first strike comes in the same frame.
    const int size = static_cast<int>(hitAudioClips.size());
    // A count within the list limits the choice to its first clips, such as 2 of 5; any other
    // count falls back to the list's size.
    const int n = numHitClips > 0 && numHitClips <= size ? numHitClips : size;
    if (n <= 0) return;
    PlayOver(hitAudioClips[static_cast<size_t>(engine::Random::Range(0, n))]);
}

void AudioControllerKungFu::PlayEnemyDefeatSound() {
    PlayOver(enemyDefeatClip);
}
void AudioControllerKungFu::PlayGameEndSound() {
    PlayOver(gameEndClip);
}
void AudioControllerKungFu::PlayHighscoreSound() {
    PlayOver(highscoreClip);
}

void AudioControllerKungFu::StopMusic() {
    if (musicAudioSource) musicAudioSource->Stop();
}

void AudioControllerKungFu::PlayOver(const Clip& clip) {
    if (!clip) return;
    m_last = clip;
    if (audioSource) audioSource->PlayOneShot(clip);
}

}  // namespace kungfu

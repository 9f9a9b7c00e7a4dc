/*
 * Plays one-shot effects through the AudioSource on its own object, adding one if there is none,
 * after checking the sound switch in BGMAudioPlayer.
 */
#include "games/invaders/AudioPlayer.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "games/invaders/BGMAudioPlayer.h"

namespace Invaders {
using namespace engine;

void AudioPlayer::Awake() {
    m_Audio = GetComponent<AudioSource>();
    if (!m_Audio) {
        m_Audio = gameObject().AddComponent<AudioSource>();
        m_Audio->playOnAwake = false;
    }
    if (!m_AudioStatus) m_AudioStatus = Engine::Get().FindObjectOfType<BGMAudioPlayer>();
}

void AudioPlayer::PlayInstance(const std::shared_ptr<const AudioClip>& clip) {
    // Looked up again while the shared reference is empty; if no player is found, the clip still
    // plays.
    if (!m_AudioStatus) m_AudioStatus = Engine::Get().FindObjectOfType<BGMAudioPlayer>();
    if (m_AudioStatus && !m_AudioStatus->shouldPlay()) return;
    if (clip && m_Audio) m_Audio->PlayOneShot(clip, volume);
}

}  // namespace Invaders

#include "games/invaders/AudioPlayer.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace Invaders {

void AudioPlayer::Awake() {
    m_Source = GetComponent<engine::AudioSource>();
    if (!m_Source) {
        m_Source = gameObject().AddComponent<engine::AudioSource>();
        m_Source->playOnAwake = false;
    }
}

void AudioPlayer::PlayInstance(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (clip && m_Source) m_Source->PlayOneShot(clip, volume);
}

}  // namespace Invaders

/*
 * Drives one looping AudioSource from two queues of glides, one for volume and one for pitch.
 * Update advances the front entry of each queue once a frame, so changes of one kind wait for each
 * other while the two kinds run side by side. Two stored switches must both be on before a clip is
 * started.
 */
#include "games/invaders/BGMAudioPlayer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

namespace Invaders {
using namespace engine;

void BGMAudioPlayer::Awake() {
    m_AudioSource = GetComponent<AudioSource>();
    if (!m_AudioSource) m_AudioSource = gameObject().AddComponent<AudioSource>();
    m_AudioSource->loop = true;
    m_AudioSource->playOnAwake = false;
    m_ShouldPlay = PlayerPrefs::GetInt(AUDIO_KEY, 1) == 1;
    m_ShouldPlayMusic = PlayerPrefs::GetInt("Mute", 0) == 0;
}

void BGMAudioPlayer::Start() {
    m_AudioSource->volume = maxBGMVolume;
    // The scene's music fades in, when the app lets music play.
    if (m_ShouldPlayMusic && !gameAudio.empty()) {
        m_AudioSource->clip =
            gameAudio[static_cast<size_t>(Random::Range(0, static_cast<int>(gameAudio.size())))];
        m_AudioSource->volume = 0;
        if (m_ShouldPlay) m_AudioSource->Play();
        // Queued even with the sound off, so the volume is already up if ToggleAudio starts the
        // clip later.
        SetVolume(maxBGMVolume, switchAudioTrackLerpSecs * 0.5f);
    }
}

float BGMAudioPlayer::volume() const { return m_AudioSource ? m_AudioSource->volume : 0; }
float BGMAudioPlayer::pitch() const { return m_AudioSource ? m_AudioSource->pitch : 1; }

void BGMAudioPlayer::SetVolume(float vol, float seconds, ClipPtr clip) {
    m_VolQueue.push_back({std::clamp(vol, 0.0f, maxBGMVolume), seconds, std::move(clip)});
}

void BGMAudioPlayer::SetPitch(float p, float seconds, ClipPtr clip) {
    m_PitchQueue.push_back({p, seconds, std::move(clip)});
}

void BGMAudioPlayer::IncreasePitch(float amount) {
    if (m_AudioSource) m_AudioSource->pitch = std::min(m_AudioSource->pitch + amount, maxBGMPitch);
}

void BGMAudioPlayer::SwitchClips(ClipPtr to, float seconds) {
    // The clip travels with the fade-out, so Run swaps it at volume 0, before the fade-in begins.
    SetVolume(0, seconds / 2, std::move(to));
    SetVolume(maxBGMVolume, seconds / 2);
}

void BGMAudioPlayer::PlayGameOverBGM() {
    if (!m_ShouldPlayMusic) return;
    SetVolume(0, 1.1f, gameoverClip);
    SetVolume(maxBGMVolume, 1.1f);
}

void BGMAudioPlayer::ToggleAudio() {
    m_ShouldPlay = !m_ShouldPlay;
    PlayerPrefs::SetInt(AUDIO_KEY, m_ShouldPlay ? 1 : 0);
    PlayerPrefs::Save();
    if (!m_AudioSource) return;
    if (m_ShouldPlay && m_ShouldPlayMusic && m_AudioSource->clip)
        m_AudioSource->Play();
    else if (!m_ShouldPlay)
        m_AudioSource->Stop();
}

void BGMAudioPlayer::Run(std::deque<QueuedAudioAdjustment>& queue, bool isVolume) {
    if (queue.empty() || !m_AudioSource) return;
    QueuedAudioAdjustment& c = queue.front();
    float& value = isVolume ? m_AudioSource->volume : m_AudioSource->pitch;
    if (!c.started) {
        c.started = true;
        // The start value is read when the entry reaches the front, because entries queued before
        // it may have changed it.
        c.from = value;
    }
    // A length of zero or less completes in this frame. Otherwise t is the share done: from 0 to
    // 0.7, t = 0.5 gives 0.35.
    c.t += c.seconds <= 0 ? 1 : Time::unscaledDeltaTime() / c.seconds;
    value = c.from + Mathf::Clamp01(c.t) * (c.adjustment - c.from);
    if (c.t < 1) return;
    if (c.clipToChangeTo) {
        // The clip is replaced even in silence, so switching the sound on later plays the new one.
        m_AudioSource->clip = c.clipToChangeTo;
        if (m_ShouldPlayMusic && m_ShouldPlay) m_AudioSource->Play();
    }
    // Popped last, because c refers to the queue's front entry.
    queue.pop_front();
}

void BGMAudioPlayer::Update() {
    Run(m_VolQueue, true);
    Run(m_PitchQueue, false);
}

}  // namespace Invaders

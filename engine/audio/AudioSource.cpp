/*
 * Gives a component its sounds by holding mixer voice ids: one for the main sound and a list for
 * the one-shots. Play and PlayOneShot start voices with the current fields, and Sync pushes later
 * field changes to them each frame from LateUpdate. The mixer is looked up anew on each call and
 * may be absent. A voice that ends by itself leaves its id behind, which the mixer then treats as
 * inactive.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

// Voice ids are left at their defaults on purpose: a copy holding them would stop the original's
// sounds when it is destroyed.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
    StopVoices();
}

AudioMixer* AudioSource::Mixer() const {
    Engine* e = Engine::Current();
    auto* sys = e ? e->GetSubsystem<AudioSystem>() : nullptr;
    return sys ? &sys->mixer() : nullptr;
}

AudioMixer::VoiceSettings AudioSource::Settings(float scale, bool looping) const {
    AudioMixer::VoiceSettings s;
    // The product may exceed 1, and the mixer clamps it: volume 0.5 with scale 3 plays at 1.
    // Muting sets the gain to 0 without pausing, so the position moves on.
    s.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale);
    s.pitch = pitch;
    s.loop = looping;
    return s;
}

void AudioSource::Play() {
    AudioMixer* m = Mixer();
    if (!m) {
        if (!m_warned) Debug::Log("AudioSource: no AudioSystem, " + name() + " stays silent");
        // Logged once per source, as Play may be called often.
        m_warned = true;
        return;
    }
    // The old sound is stopped even when `clip` is now null, so Play with no clip acts as a stop
    // of the main sound.
    if (m_main) m->Stop(m_main);
    m_main = 0;
    m_paused = false;
    if (!clip) return;
    m_main = m->Start(clip, Settings(1, loop));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    AudioMixer* m = Mixer();
    if (!m || !c) return;
    // Finished ids are pruned before each addition, so a source that fires often does not pile
    // them up between frames.
    std::erase_if(m_oneShots, [m](const OneShot& o) { return !m->IsActive(o.id); });
    if (auto id = m->Start(std::move(c), Settings(volumeScale, false)))
        m_oneShots.push_back({id, volumeScale});
}

void AudioSource::StopVoices() {
    AudioMixer* m = Mixer();
    if (m) {
        if (m_main) m->Stop(m_main);
        for (auto& o : m_oneShots) m->Stop(o.id);
    }
    // The ids are forgotten even when there is no mixer, which makes repeated calls harmless.
    m_main = 0;
    m_paused = false;
    m_oneShots.clear();
}

void AudioSource::Stop() {
    StopVoices();
}

void AudioSource::Pause() {
    if (!m_main) return;
    // Applied at once through Sync rather than at the end of the frame. One-shots are not
    // affected.
    m_paused = true;
    Sync();
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    Sync();
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = Mixer();
    return m && m_main && !m_paused && m->IsActive(m_main);
}

float AudioSource::time() const {
    AudioMixer* m = Mixer();
    if (!m || !m_main) return 0;
    double p = m->Position(m_main);
    // The mixer reports -1 for an ended voice, which is shown as 0.
    return p < 0 ? 0.0f : static_cast<float>(p);
}

void AudioSource::SetTime(float seconds) {
    if (AudioMixer* m = Mixer(); m && m_main) m->Seek(m_main, seconds);
}

void AudioSource::Sync() {
    AudioMixer* m = Mixer();
    if (!m) return;
    if (m_main) {
        auto s = Settings(1, loop);
        // Settings leaves `paused` false, so it must be filled in here, or the next LateUpdate
        // would resume a paused sound.
        s.paused = m_paused;
        m->Set(m_main, s);
    }
    std::erase_if(m_oneShots, [m](const OneShot& o) { return !m->IsActive(o.id); });
    // Each one-shot keeps its own scale, so a change of `volume` or `mute` reaches it without
    // losing its relative loudness.
    for (auto& o : m_oneShots) m->Set(o.id, Settings(o.scale, false));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopVoices();
}

void AudioSource::LateUpdate() {
    Sync();
}

}  // namespace engine

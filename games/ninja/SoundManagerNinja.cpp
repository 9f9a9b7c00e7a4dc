/*
 * Plays one-shot effects and a looping music track on two separate sources, both subject to the
 * shared mute setting. Mute is checked when a sound starts, so music already playing needs
 * ToggleMusic to stop it.
 */
#include "games/ninja/SoundManagerNinja.h"

#include "engine/audio/AudioSource.h"
#include "shell/Mute.h"

namespace ninja {

engine::Ref<SoundManagerNinja> SoundManagerNinja::s_instance;

SoundManagerNinja* SoundManagerNinja::Instance() {
    return s_instance.get();
}

void SoundManagerNinja::Awake() {
    s_instance = this;
}

void SoundManagerNinja::Start() {
    if (playOnStart) PlayMusic(background);
}

void SoundManagerNinja::OnDestroy() {
    // A service that has since been replaced by a newer Awake leaves the newer reference alone.
    if (s_instance.get() == this) s_instance.reset();
}

void SoundManagerNinja::PlaySound(const ClipPtr& clip) {
    if (!clip || !effects || shell::IsMuted()) return;
    effects->PlayOneShot(clip);
    played.Invoke(clip);
}

void SoundManagerNinja::PlaySoundRoutine(const ClipPtr& clip) {
    if (clip) StartCoroutine(PlayLater(clip));
}

// Takes the clip by value, so the coroutine frame holds its own share of it.
engine::Routine SoundManagerNinja::PlayLater(ClipPtr clip) {
    PlaySound(clip);
    co_return;
}

void SoundManagerNinja::PlayMusic(const ClipPtr& clip) {
    if (!clip || !music) return;
    // Noted even while muted, so that ToggleMusic can start the track once sound returns.
    musicWanted = true;
    music->clip = clip;
    music->loop = true;
    if (!shell::IsMuted()) music->Play();
}

void SoundManagerNinja::StopMusic() {
    musicWanted = false;
    if (music) music->Stop();
}

bool SoundManagerNinja::musicPlaying() const {
    return music && music->isPlaying();
}

void SoundManagerNinja::ToggleMusic() {
    if (!music) return;
    if (shell::IsMuted()) {
        music->Stop();
    } else if (musicWanted && !music->isPlaying()) {
        music->Play();
    }
}

}  // namespace ninja

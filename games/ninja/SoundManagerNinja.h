#pragma once
// The ninja run's sound service: its clips by role, played on one effects source and one music
// source. Effects are silent while "Mute" is 1; the music follows the mute button through
// ToggleMusic. A clip that is missing is skipped.
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "shell/MusicToggle.h"

namespace engine {
class AudioSource;
}

namespace ninja {

class SoundManagerNinja : public engine::Component, public shell::MusicToggle {
  public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    /// The scene's one sound service, or null.
    static SoundManagerNinja* Instance();

    // Set by the scene.
    engine::Ref<engine::AudioSource> effects;
    engine::Ref<engine::AudioSource> music;
    ClipPtr background;
    ClipPtr gameOver;
    ClipPtr coin;
    ClipPtr jump;
    ClipPtr slash;
    ClipPtr hit;
    ClipPtr enemyHit;
    /// Starts the background music when the scene starts (the title menu).
    bool playOnStart = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Plays `clip` once on the effects source (nothing while muted or without a clip).
    void PlaySound(const ClipPtr& clip);
    /// Plays `clip` once from a timed routine of the service (it plays at once and ends).
    void PlaySoundRoutine(const ClipPtr& clip);
    /// Plays `clip` looping on the music source, unless muted.
    void PlayMusic(const ClipPtr& clip);
    /// Stops the music.
    void StopMusic();
    /// Whether the music source plays now.
    bool musicPlaying() const;
    /// The mute button has flipped "Mute": starts the background music when sound is on now
    /// (if a run has started it), stops it when off.
    void ToggleMusic() override;

    /// Raised with each effect clip as it starts playing (not while muted).
    engine::Event<const ClipPtr&> played;

    /// The music was asked for (PlayMusic) and not stopped since.
    bool musicWanted = false;

  private:
    engine::Routine PlayLater(ClipPtr clip);
    static engine::Ref<SoundManagerNinja> s_instance;
};

}  // namespace ninja

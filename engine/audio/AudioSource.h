#pragma once
// Plays clips on its object: one main sound (`clip`, Play/Stop/Pause) and any number of
// overlapping one-shots (PlayOneShot). Field changes (volume, pitch, mute, loop) reach the
// sounds at the end of the frame (LateUpdate) and at once on Play. Disabling the component,
// deactivating or destroying its object stops its sounds. Needs the engine's AudioSystem;
// without one every call is a silent no-op and isPlaying() is false.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource : public Component {
  public:
    /// The main sound, for Play.
    std::shared_ptr<const AudioClip> clip;
    /// Gain in [0, 1] for the main sound and, multiplied by their scale, the one-shots.
    float volume = 1;
    /// Playback rate: 1 normal, 2 an octave up and twice as fast; [0, 3].
    float pitch = 1;
    /// The main sound restarts at its end.
    bool loop = false;
    /// Silences the source while its sounds go on playing.
    bool mute = false;
    /// Play `clip` whenever the component becomes enabled on an active object.
    bool playOnAwake = true;

    AudioSource() = default;
    /// A copy shares the settings and clip but none of the playing sounds.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    /// Plays `clip` from its start (restarting it if it plays).
    void Play();
    /// Plays `c` once, over whatever plays already, at `volume` x `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1);
    /// Stops the main sound and every one-shot.
    void Stop();
    /// Holds the main sound in place; Play restarts it, UnPause resumes it.
    void Pause();
    void UnPause();
    /// The main sound is playing (not paused, not ended).
    bool isPlaying() const;
    /// Seconds into the main sound (0 when it is not playing or paused).
    float time() const;
    /// Moves the main sound to `seconds` into its clip.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    AudioMixer* Mixer() const;
    AudioMixer::VoiceSettings Settings(float scale, bool looping) const;
    void Sync();
    void StopVoices();

    AudioMixer::VoiceId m_main = 0;
    bool m_paused = false;
    struct OneShot {
        AudioMixer::VoiceId id;
        float scale;
    };
    std::vector<OneShot> m_oneShots;
    bool m_warned = false;
};

}  // namespace engine

#pragma once
// Mixes playing voices into interleaved stereo float output. Thread-safe: the game thread
// starts, changes and stops voices while the audio thread (or the game clock) calls Mix.
// Each voice resamples its clip by pitch x clip rate / output rate with linear interpolation;
// gain changes are ramped over one Mix call so they do not click.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer {
  public:
    /// How a voice plays; changed at any time with Set.
    struct VoiceSettings {
        float volume = 1;     // gain in [0, 1] (larger values are clamped)
        float pitch = 1;      // playback rate in [0, 3]; 0 holds the voice in place
        bool loop = false;    // restart at the end instead of ending
        bool paused = false;  // holds its place, silent
    };
    using VoiceId = uint64_t;

    /// `outputRate` in Hz.
    explicit AudioMixer(int outputRate = 44100);

    /// Voices that can play at once; starting one more ends the oldest one that does not loop.
    static constexpr size_t kMaxVoices = 64;

    /// Starts `clip` `offsetSeconds` into it; returns its id (0 if the clip is null or empty).
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& s,
                  double offsetSeconds = 0);
    /// Changes a voice's settings; ignored for voices that have ended.
    void Set(VoiceId id, const VoiceSettings& s);
    void Stop(VoiceId id);
    void StopAll();
    /// The voice exists and has not reached its end (paused voices count).
    bool IsActive(VoiceId id) const;
    /// Playback position in seconds of clip time, or -1 when the voice has ended.
    double Position(VoiceId id) const;
    /// Moves a voice to `seconds` into its clip.
    void Seek(VoiceId id, double seconds);
    /// Number of voices that have not ended.
    size_t activeVoices() const;
    int outputRate() const { return m_rate; }

    /// Writes `frames` frames of interleaved stereo to `out` (overwriting it), applying
    /// AudioListener::volume and AudioListener::pause, and advances every voice.
    void Mix(float* out, int frames);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double pos = 0;         // frames into the clip
        float appliedGain = 0;  // gain at the end of the last Mix, for ramps
        bool ended = false;
    };
    const Voice* Find(VoiceId id) const;

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    VoiceId m_next = 1;
    int m_rate;
    float m_lastMaster = -1;  // listener gain of the last mix; < 0 before the first
};

}  // namespace engine

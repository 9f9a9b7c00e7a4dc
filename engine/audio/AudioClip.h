#pragma once
// A sound in memory: float samples (mono or interleaved stereo) at a sample rate. Clips are
// shared, immutable assets: hold them with std::shared_ptr<const AudioClip>; a clip that is
// playing stays alive until its voice ends.
//
// Made from a file under assets/ (WAV always; OGG and the other formats SDL_mixer decodes once
// an AudioSystem has opened the device), from a synthesiser parameter file (.sfx or .mus,
// see Synth.h) or from samples.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    std::string name;

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    /// Loads `path` (absolute, or relative to the assets root): .sfx/.mus files are
    /// synthesised, others decoded. Clips are cached by path while something holds them.
    /// Null (with a log line) when the file is missing or cannot be decoded.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    /// Synthesises parameter text (Synth.h format); null with a log line on failure.
    static std::shared_ptr<const AudioClip> Synthesize(const std::string& text,
                                                       const std::string& name = "synth");

    /// Interleaved samples in [-1, 1].
    const std::vector<float>& samples() const { return m_samples; }
    int channels() const { return m_channels; }
    int frequency() const { return m_rate; }
    /// Number of sample frames (samples per channel).
    size_t frames() const { return m_channels > 0 ? m_samples.size() / m_channels : 0; }
    /// Length in seconds.
    float length() const { return m_rate > 0 ? static_cast<float>(frames()) / m_rate : 0.0f; }
    /// The parameter file asked to be played as a loop (music); sources may still choose.
    bool loopHint() const { return m_loopHint; }
    void SetLoopHint(bool loop) { m_loopHint = loop; }

    /// Writes the clip as 16-bit PCM WAV, atomically; false with a log line on failure.
    bool SaveWav(const std::string& path) const;

  private:
    std::vector<float> m_samples;
    int m_channels = 1;
    int m_rate = 44100;
    bool m_loopHint = false;
};

}  // namespace engine

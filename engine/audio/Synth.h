#pragma once
// A small synthesiser for sound effects and light music loops, driven by text parameter files.
//
// A file is a list of `key = value` lines ('#' at a line's start or after a space begins a
// comment). Keys before the first
// section header are global; each `[name]` section is one voice. A voice without a `pattern`
// is a layer of a sound effect, played once from its `start` time; a voice with a `pattern`
// is a track of a step sequencer that plays the pattern, and its sound at each step.
//
// Global keys: master (output gain, default 0.8), bpm (default 120), steps_per_beat
// (default 4), loop (true/false, default false), seed (noise seed). Keys written before any
// section also describe the first voice, so a one-voice effect needs no header.
//
// Voice keys (times in seconds, frequencies in Hz):
//   wave          sine | square | saw | triangle | noise (noise: sample-and-hold at `freq`)
//   freq, freq_end, slide   start and end frequency, reached exponentially after `slide`
//                           seconds (default: the whole note)
//   attack, decay, sustain, release   envelope: 0 -> 1 over attack, 1 -> sustain over decay,
//                           held, then -> 0 over release. sustain is a level in [0, 1]
//   duration      total length of an effect layer or of each sequencer hit (release included);
//                 a track without it holds each note for its steps x `gate`, then releases
//   volume        voice gain (default 0.5)
//   duty          square pulse width in (0, 1) (default 0.5)
//   vibrato, vibrato_rate   depth in semitones and rate in Hz
//   arpeggio, arp_step, arp_loop   semitone offsets stepped every arp_step seconds
//   lowpass       one-pole low-pass cutoff (0: off); echo, echo_delay   feedback and delay
//   start         (effect layers) start time of the layer
//   pattern       (tracks) steps: a note (C4, F#5, Bb3) or `x` (the voice's own freq) plays,
//                 `-` holds the previous note, `.` rests, `|` is ignored (bar lines).
//                 Shorter patterns repeat to fill the longest one.
//   gate          (tracks) held fraction of each note's steps (default 0.85)
// Unknown keys or bad values write a log line and are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One synthesiser voice: an oscillator with pitch slide, envelope and effects.
struct SynthVoice {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    Wave wave = Wave::Square;
    float freq = 440;             // Hz at the start
    float freqEnd = -1;           // Hz at the end of the slide; < 0: no slide
    float slide = -1;             // seconds to reach freqEnd; < 0: the whole note
    float attack = 0.005f;        // seconds
    float decay = 0.05f;          // seconds
    float sustain = 0.6f;         // level in [0, 1]
    float release = 0.05f;        // seconds
    float duration = -1;          // seconds including release; < 0: from the pattern (tracks)
    float volume = 0.5f;          // gain
    float duty = 0.5f;            // square pulse width
    float vibrato = 0;            // semitones
    float vibratoRate = 6;        // Hz
    std::vector<float> arpeggio;  // semitone offsets
    float arpStep = 0.06f;        // seconds per arpeggio step
    bool arpLoop = true;          // false: stay on the last offset
    float lowpass = 0;            // Hz; 0 is off
    float echo = 0;               // feedback in [0, 0.9]
    float echoDelay = 0.12f;      // seconds
    float start = 0;              // seconds (effect layers)
    float gate = 0.85f;           // held fraction of a note's steps (tracks)
    std::string pattern;          // sequencer steps (tracks); empty for effect layers

    /// Adds this voice, playing `baseFreq` (Hz; <= 0 uses `freq`) for `gateSeconds` before its
    /// release (< 0: `duration` - release), into `out` (mono) from frame `at`. Frames past the
    /// end wrap to the start when `wrap`, else the buffer grows. `seed` fixes the noise.
    void Render(std::vector<float>& out, size_t at, int sampleRate, float baseFreq,
                float gateSeconds, bool wrap, uint32_t seed) const;
    /// Seconds this voice sounds for a note held `gateSeconds` (< 0 as in Render).
    float SoundingSeconds(float gateSeconds) const;
};

/// Parses parameter files and renders them to mono samples.
class Synth {
  public:
    /// A rendered sound.
    struct Result {
        std::vector<float> samples;  // mono, in [-1, 1]
        int sampleRate = 44100;
        bool loop = false;  // the file asked to be played as a loop
    };
    /// Renders the parameter text; `origin` names it in log lines. Nullopt (with a log line)
    /// when it has no voice that makes sound.
    static std::optional<Result> Render(std::string_view text, const std::string& origin = "sound",
                                        int sampleRate = 44100);
    /// Frequency in Hz of a note name such as "A4", "C#5" or "Bb3"; nullopt if not a note.
    static std::optional<float> NoteFrequency(std::string_view name);
};

}  // namespace engine

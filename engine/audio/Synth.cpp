/*
 * Renders a small text format into mono samples. Synth::Render parses the text line by line into
 * global settings and a list of voices, splits each voice's pattern into steps, then has
 * SynthVoice::Render add each sound into one shared buffer, and finally limits the sum. If any
 * voice has a pattern the result is a song of fixed length; otherwise each voice with a duration
 * plays once as a layer of an effect. Bad lines are logged and skipped, so one mistake does not
 * silence the rest.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "engine/Debug.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The whole text must be a finite number: "1.5" passes, while "1.5s", "inf" and an empty value
// give no result.
std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    float v = 0;
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no from_chars for floats: strtof, held to the same
    // plain decimal or exponent form (no sign '+', no hex, no blanks inside).
    if (s.empty() || s.front() == '+' || s.find_first_of("xXpP \t") != std::string_view::npos)
        return std::nullopt;
    // strtof needs a terminating zero, which a view does not promise, hence the copy.
    const std::string text(s);
    char* end = nullptr;
    v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
#else
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
#endif
    return v;
}

// Matching is case-sensitive: "True" is rejected.
std::optional<bool> ParseBool(std::string_view s) {
    s = Trim(s);
    if (s == "true" || s == "yes" || s == "1" || s == "on") return true;
    if (s == "false" || s == "no" || s == "0" || s == "off") return false;
    return std::nullopt;
}

// Expects `phase` in [0, 1), one cycle, and returns a value in [-1, 1]. The noise value is drawn
// by the caller and passed through.
float Oscillator(SynthVoice::Wave w, float phase, float duty, float noise) {
    switch (w) {
        case SynthVoice::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case SynthVoice::Wave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case SynthVoice::Wave::Saw:
            return 2.0f * phase - 1.0f;
        case SynthVoice::Wave::Triangle:
            // Rises from -1 to 1 in the first half and falls back in the second: phase 0 gives -1,
            // 0.25 gives 0, 0.5 gives 1, 0.75 gives 0.
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case SynthVoice::Wave::Noise:
            return noise;
    }
    return 0;
}

// Envelope level at `t` seconds for a note held `gate` seconds before its release.
float Envelope(const SynthVoice& v, float t, float gate) {
    auto held = [&](float u) {
        if (u < v.attack) return v.attack > 0 ? u / v.attack : 1.0f;
        u -= v.attack;
        // Falls in a line from 1 to the sustain level. With decay 0.1 and sustain 0.5, halfway
        // through gives 1 - 0.5 * 0.5 = 0.75. A decay of 0 never reaches this division.
        if (u < v.decay) return 1.0f + (v.sustain - 1.0f) * (u / v.decay);
        return v.sustain;
    };
    if (t < gate) return held(t);
    // The release starts from the level reached at the gate, even in mid attack or decay, so there
    // is no jump. From 0.75, halfway through the release gives 0.375.
    float atRelease = held(gate);
    if (v.release <= 0) return 0;
    float r = (t - gate) / v.release;
    return r >= 1 ? 0.0f : atRelease * (1.0f - r);
}
}  // namespace

float SynthVoice::SoundingSeconds(float gateSeconds) const {
    // A negative gate means "use the voice's own duration", whose end includes the release:
    // duration 0.5 with release 0.2 holds for 0.3 and sounds for 0.5. A release longer than the
    // duration leaves a gate of 0 and sounds for the full release.
    if (gateSeconds < 0) gateSeconds = std::max(0.0f, duration - std::max(0.0f, release));
    return gateSeconds + std::max(0.0f, release);
}

// Adds to `out` from frame `at` and does not overwrite, so voices and notes can overlap. The sound
// is built in its own buffer first, because the echo must repeat this note alone and not what is
// already in the mix.
void SynthVoice::Render(std::vector<float>& out, size_t at, int sampleRate, float baseFreq,
                        float gateSeconds, bool wrap, uint32_t seed) const {
    if (gateSeconds < 0) gateSeconds = std::max(0.0f, duration - std::max(0.0f, release));
    const float total = SoundingSeconds(gateSeconds);
    const size_t frames = static_cast<size_t>(total * static_cast<float>(sampleRate));
    if (frames == 0 || sampleRate <= 0) return;
    // A base frequency of 0 or less selects the voice's own `freq`; pattern hits and effect layers
    // use this.
    const float f0 = baseFreq > 0 ? baseFreq : freq;
    // A slide keeps its ratio when a note transposes the voice.
    const float f1 = freqEnd > 0 ? freqEnd * (f0 / freq) : f0;
    // Without a slide time the slide takes the whole sound, release included.
    const float slideTime = slide > 0 ? slide : total;
    const float dt = 1.0f / static_cast<float>(sampleRate);
    // Coefficient of a one-pole low-pass filter. With no cutoff it is 1, and the filter line in
    // the loop then passes the sample through unchanged.
    const float lpAlpha =
        lowpass > 0 ? 1.0f - std::exp(-kTwoPi * lowpass / static_cast<float>(sampleRate)) : 1.0f;

    std::vector<float> buf(frames);
    // Xorshift never leaves 0, so a zero seed is replaced by a fixed one.
    uint32_t rng = seed ? seed : 0x9E3779B9u;
    float phase = 0, noise = 0, lp = 0;
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) * dt;
        // The slide is even in pitch, not in hertz: halfway from 400 to 100 the frequency is 400 *
        // sqrt(0.25) = 200. After the slide time it stays at the end value.
        float f = f0 * std::pow(f1 / f0, std::min(t / slideTime, 1.0f));
        if (!arpeggio.empty() && arpStep > 0) {
            size_t step = static_cast<size_t>(t / arpStep);
            // A looping arpeggio starts over, any other stays on its last offset. With three
            // offsets of 0.05 s each, t = 0.17 is step 3, which becomes 0 when looping and 2 when
            // not.
            step = arpLoop ? step % arpeggio.size() : std::min(step, arpeggio.size() - 1);
            f *= std::exp2(arpeggio[step] / 12.0f);
        }
        // The depth is in semitones either way, so a vibrato of 12 swings between half and double
        // the frequency.
        if (vibrato != 0) f *= std::exp2(vibrato / 12.0f * std::sin(kTwoPi * vibratoRate * t));
        // Phase is accumulated rather than computed from t * f, so that changes of frequency bend
        // the wave without a jump.
        phase += f * dt;
        // A new noise value is drawn once per cycle, so the frequency sets how coarse the noise
        // sounds. The first frame draws one too, or the noise would begin with a stretch of zeros.
        if (phase >= 1.0f || i == 0) {
            phase -= std::floor(phase);
            // xorshift32: the same file always renders the same noise.
            rng ^= rng << 13;
            rng ^= rng >> 17;
            rng ^= rng << 5;
            // Maps the 32-bit value onto -1 to 1.
            noise = static_cast<float>(rng) / 2147483648.0f - 1.0f;
        }
        float s = Oscillator(wave, phase, duty, noise);
        lp += lpAlpha * (s - lp);
        buf[i] = lp * Envelope(*this, t, gateSeconds) * volume;
    }
    if (echo > 0 && echoDelay > 0) {
        const size_t d = static_cast<size_t>(echoDelay * static_cast<float>(sampleRate));
        const float fb = std::min(echo, 0.9f);
        // Let the echo ring out until it is below audibility.
        size_t tail = d * static_cast<size_t>(std::ceil(std::log(0.01f) / std::log(fb)));
        // The tail is the number of repeats until the echo falls to 1 percent, times the delay:
        // feedback 0.5 needs ceil(6.64) = 7 repeats. Capping the feedback at 0.9 keeps the
        // logarithm below 0 and the tail finite.
        buf.resize(frames + tail, 0.0f);
        // Must run forwards: buf[i - d] already contains its own echoes, so one pass yields
        // repeats at fb, fb squared and so on.
        for (size_t i = d; i < buf.size(); ++i) buf[i] += buf[i - d] * fb;
    }
    for (size_t i = 0; i < buf.size(); ++i) {
        size_t j = at + i;
        if (wrap && !out.empty()) {
            // With 1000 frames, a note at 900 puts its frame 250 at 150. A sound longer than the
            // buffer goes round more than once.
            j %= out.size();
        } else if (j >= out.size()) {
            out.resize(j + 1, 0.0f);
        }
        out[j] += buf[i];
    }
}

// Reads a letter in either case, an optional # or lower-case b, and an octave from 0 to 9;
// anything else gives no result. "b4" is the note B, "bb4" is B flat.
std::optional<float> Synth::NoteFrequency(std::string_view name) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (l < 'A' || l > 'G') return std::nullopt;
    int semi = kSemis[l - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    int octave = 0;
    auto [p, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    if (ec != std::errc() || p != name.data() + name.size() || octave < 0 || octave > 9)
        return std::nullopt;
    // MIDI numbering, where A4 = (4 + 1) * 12 + 9 = 69 gives 440 Hz. An accidental may cross the
    // octave: Cb4 has semi -1 and comes to 59, the same as B3.
    int midi = (octave + 1) * 12 + semi;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

std::optional<Synth::Result> Synth::Render(std::string_view text, const std::string& origin,
                                           int sampleRate) {
    struct Globals {
        float volume = 0.8f, bpm = 120, stepsPerBeat = 4;
        bool loop = false;
        uint32_t seed = 1;
    } g;
    // One voice exists from the start, so keys before any header have somewhere to go and
    // voices.back() is valid throughout.
    std::vector<SynthVoice> voices(1);
    bool firstHasKeys = false;
    auto warn = [&](int line, const std::string& what) {
        Debug::Log("Synth: " + origin + ":" + std::to_string(line) + ": " + what);
    };

    using Setter = std::function<bool(SynthVoice&, std::string_view)>;
    // Builds a setter for one numeric field. Out-of-range numbers are clamped without a warning;
    // text that is no number returns false and leaves the field as it was.
    auto num = [](float SynthVoice::*field, float lo, float hi) -> Setter {
        return [=](SynthVoice& v, std::string_view s) {
            auto f = ParseFloat(s);
            if (!f) return false;
            v.*field = std::clamp(*f, lo, hi);
            return true;
        };
    };
    // Static, so that the captureless "wave" setter below can use it.
    static const std::unordered_map<std::string_view, SynthVoice::Wave> kWaves = {
        {"sine", SynthVoice::Wave::Sine},
        {"square", SynthVoice::Wave::Square},
        {"saw", SynthVoice::Wave::Saw},
        {"triangle", SynthVoice::Wave::Triangle},
        {"noise", SynthVoice::Wave::Noise}};
    const std::unordered_map<std::string_view, Setter> voiceKeys = {
        {"wave",
         [](SynthVoice& v, std::string_view s) {
             auto it = kWaves.find(Trim(s));
             if (it == kWaves.end()) return false;
             v.wave = it->second;
             return true;
         }},
        {"freq", num(&SynthVoice::freq, 1, 20000)},
        {"freq_end", num(&SynthVoice::freqEnd, 1, 20000)},
        {"slide", num(&SynthVoice::slide, 0.001f, 60)},
        {"attack", num(&SynthVoice::attack, 0, 10)},
        {"decay", num(&SynthVoice::decay, 0, 10)},
        {"sustain", num(&SynthVoice::sustain, 0, 1)},
        {"release", num(&SynthVoice::release, 0, 10)},
        {"duration", num(&SynthVoice::duration, 0, 60)},
        {"volume", num(&SynthVoice::volume, 0, 4)},
        {"duty", num(&SynthVoice::duty, 0.01f, 0.99f)},
        {"vibrato", num(&SynthVoice::vibrato, -24, 24)},
        {"vibrato_rate", num(&SynthVoice::vibratoRate, 0, 100)},
        {"arp_step", num(&SynthVoice::arpStep, 0.001f, 10)},
        {"lowpass", num(&SynthVoice::lowpass, 0, 20000)},
        {"echo", num(&SynthVoice::echo, 0, 0.9f)},
        {"echo_delay", num(&SynthVoice::echoDelay, 0.001f, 2)},
        {"start", num(&SynthVoice::start, 0, 60)},
        {"gate", num(&SynthVoice::gate, 0.05f, 1)},
        {"arp_loop",
         [](SynthVoice& v, std::string_view s) {
             auto b = ParseBool(s);
             if (b) v.arpLoop = *b;
             return b.has_value();
         }},
        {"arpeggio",
         [](SynthVoice& v, std::string_view s) {
             // Collected aside and stored only when every item parses, so a bad list leaves the
             // old one in place. A second arpeggio line replaces the first, unlike pattern lines.
             std::vector<float> offs;
             size_t i = 0;
             while (i < s.size()) {
                 while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\t')) ++i;
                 size_t j = i;
                 while (j < s.size() && s[j] != ' ' && s[j] != ',' && s[j] != '\t') ++j;
                 if (j > i) {
                     auto f = ParseFloat(s.substr(i, j - i));
                     if (!f) return false;
                     offs.push_back(std::clamp(*f, -48.0f, 48.0f));
                 }
                 i = j;
             }
             v.arpeggio = std::move(offs);
             return true;
         }},
        {"pattern",
         [](SynthVoice& v, std::string_view s) {
             v.pattern.append(" ").append(s);  // several pattern lines continue each other
             return true;
         }},
    };

    int lineNo = 0;
    bool inSection = false;
    size_t pos = 0;
    // The <= lets the last line through when it has no newline; its `pos` then becomes size + 1
    // and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // '#' opens a comment at the start of a line or after a space; inside a word it is a
        // sharp (F#4).
        for (size_t h = line.find('#'); h != std::string_view::npos; h = line.find('#', h + 1)) {
            if (h == 0 || std::isspace(static_cast<unsigned char>(line[h - 1]))) {
                line = line.substr(0, h);
                break;
            }
        }
        line = Trim(line);
        if (line.empty()) continue;
        // Any line starting with a bracket begins a voice; the text of the header is not read.
        if (line.front() == '[') {
            // The first header names the voice begun by keys above it, if there were none.
            if (inSection || firstHasKeys) voices.emplace_back();
            inSection = true;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            warn(lineNo, "expected key = value");
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        // Global keys are recognised only before the first header. After it, "bpm" or "loop" is
        // looked up as a voice key and reported as unknown.
        if (!inSection) {
            bool ok = true, known = true;
            if (key == "bpm") {
                auto f = ParseFloat(value);
                // Zero and negative tempos are refused, which keeps the default, while a small
                // positive one is raised: 10 becomes 20.
                ok = f && *f > 0;
                if (ok) g.bpm = std::clamp(*f, 20.0f, 400.0f);
            } else if (key == "steps_per_beat") {
                auto f = ParseFloat(value);
                ok = f && *f >= 1;
                if (ok) g.stepsPerBeat = std::min(*f, 16.0f);
            } else if (key == "loop") {
                auto b = ParseBool(value);
                ok = b.has_value();
                if (ok) g.loop = *b;
            } else if (key == "seed") {
                auto f = ParseFloat(value);
                ok = f && *f >= 0;
                if (ok) g.seed = static_cast<uint32_t>(*f) + 1;
            } else if (key == "master") {
                auto f = ParseFloat(value);
                ok = f.has_value();
                if (ok) g.volume = std::clamp(*f, 0.0f, 4.0f);
            } else {
                known = false;
            }
            // A global key stops here even with a bad value, or the voice table would report it a
            // second time as unknown.
            if (known) {
                if (!ok) warn(lineNo, "bad value for " + std::string(key));
                continue;
            }
        }
        auto it = voiceKeys.find(key);
        if (it == voiceKeys.end()) {
            warn(lineNo, "unknown key " + std::string(key));
            continue;
        }
        if (!it->second(voices.back(), value)) {
            warn(lineNo, "bad value for " + std::string(key));
            continue;
        }
        // Reached only when a voice key was accepted, so global keys or bad lines alone do not
        // make the first header open a second voice.
        if (!inSection) firstHasKeys = true;
    }

    // At 120 beats per minute and 4 steps per beat, a step lasts 60 / 480 = 0.125 s.
    const float stepSeconds = 60.0f / (g.bpm * g.stepsPerBeat);
    // Split each track's pattern into steps: a note frequency, hold (-2), rest (-1), hit (0).
    std::vector<std::vector<float>> steps(voices.size());
    size_t longest = 0;
    for (size_t vi = 0; vi < voices.size(); ++vi) {
        std::string_view p = voices[vi].pattern;
        size_t i = 0;
        while (i < p.size()) {
            while (i < p.size() && std::isspace(static_cast<unsigned char>(p[i]))) ++i;
            size_t j = i;
            while (j < p.size() && !std::isspace(static_cast<unsigned char>(p[j]))) ++j;
            std::string_view tok = p.substr(i, j - i);
            i = j;
            // Bars are for the reader and take no time.
            if (tok.empty() || tok == "|") continue;
            if (tok == ".") {
                steps[vi].push_back(-1);
            } else if (tok == "-") {
                steps[vi].push_back(-2);
            } else if (tok == "x" || tok == "X") {
                steps[vi].push_back(0);
            } else if (auto f = NoteFrequency(tok)) {
                steps[vi].push_back(*f);
            } else {
                Debug::Log("Synth: " + origin + ": bad pattern step " + std::string(tok));
                // A bad step becomes a rest, so the steps after it keep their place in time.
                steps[vi].push_back(-1);
            }
        }
        longest = std::max(longest, steps[vi].size());
    }

    Result r;
    r.sampleRate = sampleRate;
    r.loop = g.loop;
    const bool song = longest > 0;
    if (song) {
        // The buffer is sized before any note is rendered, because wrapping needs the final loop
        // length: 16 steps of 0.125 s at 44100 Hz make 88200 frames.
        const size_t loopFrames = static_cast<size_t>(
            std::lround(longest * stepSeconds * static_cast<float>(sampleRate)));
        r.samples.assign(loopFrames, 0.0f);
    }
    uint32_t seed = g.seed;
    for (size_t vi = 0; vi < voices.size(); ++vi) {
        const SynthVoice& v = voices[vi];
        const auto& st = steps[vi];
        if (!song) {
            if (v.duration <= 0) continue;
            // `start` is used only for effect layers. The two -1 values select the voice's own
            // frequency and duration, and the buffer grows to fit. The seed goes up with each
            // sound, so that layers of noise differ.
            v.Render(r.samples, static_cast<size_t>(v.start * static_cast<float>(sampleRate)),
                     sampleRate, -1, -1, false, seed++);
            continue;
        }
        if (st.empty()) continue;  // an effect layer in a song file has nothing to play
        for (size_t s = 0; s < longest; ++s) {
            // A shorter pattern repeats until the longest one ends: 4 steps play four times in a
            // song of 16.
            float f = st[s % st.size()];
            if (f < 0) continue;  // rest or hold
            // Counts the step itself and the holds after it: "C4 - - E4" gives 3 for C4. The count
            // stops at the end of the song, even if the pattern would begin again with a hold.
            size_t held = 1;
            while (s + held < longest && st[(s + held) % st.size()] == -2) ++held;
            // A voice with its own duration ignores holds. Otherwise 3 steps of 0.125 s with gate
            // 0.8 are held for 0.3 s, and the release follows.
            float gate = v.duration > 0 ? -1.0f : held * stepSeconds * v.gate;
            // Computed from the step number each time instead of summed up, so rounding errors do
            // not accumulate over a long song.
            size_t at = static_cast<size_t>(std::lround(s * stepSeconds * sampleRate));
            // Notes that ring past the end of a loop wrap to its start, so the loop is seamless.
            v.Render(r.samples, at, sampleRate, f, gate, g.loop, seed++);
        }
    }
    // Only a text in which no voice produced frames ends here; a song made of rests has its buffer
    // already and passes as silence.
    if (r.samples.empty()) {
        Debug::Log("Synth: " + origin + ": nothing to play (no voice with a duration or pattern)");
        return std::nullopt;
    }
    // A soft limiter keeps loud mixes of several voices from clipping harshly.
    for (float& s : r.samples) s = std::tanh(s * g.volume);
    // The samples now lie within -1 to 1 however many voices overlap: a sum of 2.0 at the default
    // master of 0.8 becomes tanh(1.6), about 0.92.
    return r;
}

}  // namespace engine

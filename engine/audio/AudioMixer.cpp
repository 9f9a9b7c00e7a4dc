/*
 * Keeps a list of playing voices and sums them into stereo blocks on demand. Start appends a voice
 * and returns an id, through which Set, Seek, Stop and the queries reach it later; an id that is
 * no longer in the list is ignored or reported as inactive. Mix advances each voice by a
 * fractional frame position, ramps its gain and the listener's, and removes the voices that ran
 * out. One mutex guards the list, and Mix holds it for the whole block, so changes take effect
 * between blocks.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioListener.h"

namespace engine {

namespace {
// A paused voice counts as gain 0, which makes it fade in from silence over the first block after
// it resumes.
float Gain(const AudioMixer::VoiceSettings& s) {
    return s.paused ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
}
}  // namespace

AudioMixer::AudioMixer(int outputRate) : m_rate(std::max(1, outputRate)) {}

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& s,
                                      double offsetSeconds) {
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(m_mutex);
    // Voices are appended and erasing keeps their order, so the first match is the oldest. If all
    // 64 loop, the oldest loop goes instead.
    if (m_voices.size() >= kMaxVoices) {
        // A game that fires sounds faster than they end must not grow the mix without bound.
        auto oldest = std::find_if(m_voices.begin(), m_voices.end(),
                                   [](const Voice& v) { return !v.settings.loop; });
        m_voices.erase(oldest != m_voices.end() ? oldest : m_voices.begin());
    }
    Voice v;
    // Ids count up from 1 and are not reused, so 0 can mean "no voice" and a stale id cannot reach
    // a newer sound.
    v.id = m_next++;
    // Must come before the clip is moved from. The position is in clip frames, not output frames:
    // 0.5 s into a 22050 Hz clip is 11025.
    v.pos = std::clamp(offsetSeconds, 0.0, static_cast<double>(clip->length())) * clip->frequency();
    v.clip = std::move(clip);
    v.settings = s;
    v.appliedGain = Gain(s);  // a new voice starts at its level, with no fade in
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

// The caller must hold m_mutex, and the pointer is good only while it does: Start and Mix may move
// or erase voices. The mutex is not recursive, so Find does not lock it itself.
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : m_voices)
        if (v.id == id && !v.ended) return &v;
    return nullptr;
}

void AudioMixer::Set(VoiceId id, const VoiceSettings& s) {
    std::lock_guard lock(m_mutex);
    if (auto* v = const_cast<Voice*>(Find(id))) v->settings = s;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    return Find(id) != nullptr;
}

double AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Find(id);
    return v ? v->pos / v->clip->frequency() : -1.0;
}

void AudioMixer::Seek(VoiceId id, double seconds) {
    std::lock_guard lock(m_mutex);
    if (auto* v = const_cast<Voice*>(Find(id)))
        v->pos =
            std::clamp(seconds, 0.0, static_cast<double>(v->clip->length())) * v->clip->frequency();
}

size_t AudioMixer::activeVoices() const {
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.ended; }));
}

void AudioMixer::Mix(float* out, int frames) {
    // Returns before the listener gain is recorded, so an empty call leaves the ramps untouched.
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    const bool paused = AudioListener::pause.load();
    const float master = paused ? 0.0f : std::clamp(AudioListener::volume.load(), 0.0f, 1.0f);
    std::lock_guard lock(m_mutex);
    // The first mix has no earlier level to ramp from.
    const float masterStart = m_lastMaster < 0 ? master : m_lastMaster;
    // Recorded as 0 while the listener is paused, so sound fades back in over the first block
    // after the pause ends.
    m_lastMaster = master;
    const float invFrames = 1.0f / static_cast<float>(frames);
    for (Voice& v : m_voices) {
        if (v.ended) continue;
        const float target = Gain(v.settings);
        const float g0 = v.appliedGain;
        // Stored before the pause check, so that a voice skipped here still ramps from the right
        // level when it is next mixed.
        v.appliedGain = target;
        if (paused || v.settings.paused) continue;
        const float pitch = std::clamp(v.settings.pitch, 0.0f, 3.0f);
        // Clip frames per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output gives 2 *
        // 22050 / 44100 = 1.
        const double step = pitch * static_cast<double>(v.clip->frequency()) / m_rate;
        const auto& s = v.clip->samples();
        const int ch = v.clip->channels();
        const size_t n = v.clip->frames();
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= static_cast<double>(n)) {
                if (!v.settings.loop) {
                    v.ended = true;
                    break;
                }
                // The remainder is kept so that the loop stays in time: with 100 frames, position
                // 101.5 becomes 1.5, not 0.
                v.pos = std::fmod(v.pos, static_cast<double>(n));
            }
            const size_t i0 = static_cast<size_t>(v.pos);
            size_t i1 = i0 + 1;
            // The last frame has no successor. A loop blends into its first frame for a smooth
            // join; a one-time sound repeats its last frame rather than read past the end.
            if (i1 >= n) i1 = v.settings.loop ? 0 : i0;
            const float frac = static_cast<float>(v.pos - static_cast<double>(i0));
            // Runs from 1/frames to exactly 1, so the last frame reaches the target gain and the
            // next block starts from there: with 4 frames, 0.25, 0.5, 0.75, 1.
            const float k = (static_cast<float>(i) + 1.0f) * invFrames;
            const float gain =
                (g0 + (target - g0) * k) * (masterStart + (master - masterStart) * k);
            float l, r;
            if (ch == 1) {
                l = r = s[i0] + (s[i1] - s[i0]) * frac;
            } else {
                // Clips with more than two channels play their first two; the others are skipped.
                l = s[i0 * ch] + (s[i1 * ch] - s[i0 * ch]) * frac;
                r = s[i0 * ch + 1] + (s[i1 * ch + 1] - s[i0 * ch + 1]) * frac;
            }
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
            v.pos += step;
        }
        // Catches a voice whose last step landed on the end just as the block finished, so that it
        // is inactive after this call, not the next.
        if (!v.settings.loop && v.pos >= static_cast<double>(n)) v.ended = true;
    }
    // Clamped only after all voices are summed, so loud voices may still cancel each other out
    // first.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Ended voices are freed here; their clip may go with them if nothing else holds it.
    std::erase_if(m_voices, [](const Voice& v) { return v.ended; });
}

}  // namespace engine

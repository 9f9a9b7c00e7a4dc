/*
 * Turns sound files and synthesiser text into immutable float clips, and writes clips back out as
 * WAV. Load resolves the path, looks in a process-wide cache, then sends .sfx and .mus text
 * through Synthesize and everything else through Decode. Decode has SDL read WAV files itself and
 * hands other formats to SDL_mixer, which needs an open device; both routes end in ToFloat. The
 * cache is shared between threads, so each access to it takes g_cacheMutex.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/audio/Synth.h"

namespace engine {

namespace {
// Only `s` is lower-cased, so `suffix` must be given in lower case: "Boom.WAV" matches ".wav".
bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i])
            return false;
    return true;
}

// Converts any SDL audio buffer to float samples with the same channels and rate.
std::vector<float> ToFloat(const Uint8* data, Uint32 len, const SDL_AudioSpec& spec, bool* ok) {
    *ok = false;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0)
        return {};
    // SDL converts in place, so the buffer must hold the largest intermediate size, len *
    // len_mult. Four bytes of 16-bit audio are two samples and grow to eight bytes as floats.
    std::vector<Uint8> buf(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
    std::memcpy(buf.data(), data, len);
    cvt.buf = buf.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return {};
    // When no conversion is needed the bytes are already floats and len_cvt is not used; the input
    // length stands.
    size_t outLen = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    std::vector<float> out(outLen / sizeof(float));
    std::memcpy(out.data(), buf.data(), out.size() * sizeof(float));
    *ok = true;
    return out;
}

// A WAV keeps its own rate and channel count and needs no open device. The other branch yields
// whatever rate and channel count the device was opened with.
std::shared_ptr<const AudioClip> Decode(const std::string& path, const std::string& name) {
    if (EndsWith(path, ".wav")) {
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &data, &len)) {
            Debug::Log("AudioClip: cannot decode " + path + ": " + SDL_GetError());
            return nullptr;
        }
        bool ok = false;
        auto samples = ToFloat(data, len, spec, &ok);
        // ToFloat has copied the data, so SDL's buffer is released here, before the check, and the
        // failure path does not leak it.
        SDL_FreeWAV(data);
        if (!ok) {
            Debug::Log("AudioClip: cannot convert " + path + ": " + SDL_GetError());
            return nullptr;
        }
        return std::make_shared<AudioClip>(name, std::move(samples), spec.channels, spec.freq);
    }
    // Other formats go through SDL_mixer, which decodes to the opened device's format.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) {
        Debug::Log("AudioClip: " + path + " needs the audio device open (add an AudioSystem)");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Debug::Log("AudioClip: cannot decode " + path + ": " + Mix_GetError());
        return nullptr;
    }
    // The chunk carries no format of its own; SDL_mixer has converted it to the device format, so
    // the spec is built from the values just queried.
    SDL_AudioSpec spec{};
    spec.freq = freq;
    spec.format = format;
    spec.channels = static_cast<Uint8>(channels);
    bool ok = false;
    auto samples = ToFloat(chunk->abuf, chunk->alen, spec, &ok);
    Mix_FreeChunk(chunk);
    if (!ok) return nullptr;
    return std::make_shared<AudioClip>(name, std::move(samples), channels, freq);
}

std::mutex g_cacheMutex;
// Keyed by full path. Weak pointers let a clip die with its last holder; the expired entry stays
// until a later Load of that path replaces it.
std::map<std::string, std::weak_ptr<const AudioClip>> g_cache;
}  // namespace

AudioClip::AudioClip(std::string n, std::vector<float> samples, int channels, int sampleRate)
    : name(std::move(n)),
      m_samples(std::move(samples)),
      m_channels(std::clamp(channels, 1, 8)),
      m_rate(std::max(1, sampleRate)) {
    // Drops a trailing partial frame, so that indexing by frame and channel stays in range: 5
    // samples in 2 channels become 4. It relies on m_channels being clamped to at least 1 above.
    m_samples.resize(m_samples.size() - m_samples.size() % m_channels);
}

std::shared_ptr<const AudioClip> AudioClip::Synthesize(const std::string& text,
                                                       const std::string& name) {
    // `name` also serves as the origin shown in the synthesiser's log lines. The result is mono,
    // hence the 1 below.
    auto r = Synth::Render(text, name);
    if (!r) return nullptr;
    auto clip = std::make_shared<AudioClip>(name, std::move(r->samples), 1, r->sampleRate);
    clip->SetLoopHint(r->loop);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    std::string full = (!path.empty() && path[0] == '/') ? path : Application::Asset(path);
    {
        // The lock covers the lookup only; reading and decoding run without it, so a slow load
        // does not hold up other threads.
        std::lock_guard lock(g_cacheMutex);
        if (auto it = g_cache.find(full); it != g_cache.end())
            if (auto c = it->second.lock()) return c;
    }
    // The clip's name is the file name without directory or last extension: "/a/b/jump.sfx" gives
    // "jump".
    std::string name = full.substr(full.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    std::shared_ptr<const AudioClip> clip;
    if (EndsWith(full, ".sfx") || EndsWith(full, ".mus")) {
        auto text = Files::ReadAll(full);
        if (!text) {
            Debug::Log("AudioClip: cannot read " + full);
            return nullptr;
        }
        clip = Synthesize(*text, name);
    } else {
        if (!Files::IsRegularFile(full)) {
            Debug::Log("AudioClip: cannot read " + full);
            return nullptr;
        }
        clip = Decode(full, name);
    }
    // Failures are not cached, so a later Load of the same path tries the file again.
    if (clip) {
        std::lock_guard lock(g_cacheMutex);
        g_cache[full] = clip;
    }
    return clip;
}

bool AudioClip::SaveWav(const std::string& path) const {
    const uint32_t dataBytes = static_cast<uint32_t>(m_samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    // Both helpers write the low byte first, as WAV requires, whatever the byte order of the
    // machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte prefix: the 44-byte header less 8 is 36, plus the
    // sample data.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint16_t>(m_channels));
    u32(static_cast<uint32_t>(m_rate));
    u32(static_cast<uint32_t>(m_rate * m_channels * 2));
    u16(static_cast<uint16_t>(m_channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float s : m_samples) {
        // Clamping comes first so that the scaled value fits in 16 bits: 1.0 becomes 32767, -1.0
        // becomes -32767, and 1.5 is stored like 1.0.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return Files::WriteAtomic(path, out);
}

}  // namespace engine

#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
}  // namespace

AudioSystem::AudioSystem(Clock clock)
    : m_clock(clock), m_mixer(std::make_unique<AudioMixer>(kRate)) {
    if (!TryOpen()) {
        // No sound card: the dummy driver still runs the callback in real time.
        Debug::Log("AudioSystem: no audio device, using the dummy driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!TryOpen()) Debug::Log(std::string("AudioSystem: no audio at all: ") + SDL_GetError());
    }
    if (m_open && m_clock == Clock::Device) {
        Mix_HookMusic(&AudioSystem::HookCallback, this);
    }
    if (!m_open && m_clock == Clock::Device) {
        // Nothing would ever advance the voices: fall back to the game clock.
        m_clock = Clock::Game;
    }
}

bool AudioSystem::TryOpen() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        m_initedSdl = true;
    }
    // No format changes allowed: the hook then always receives float stereo at kRate.
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        if (m_initedSdl) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_initedSdl = false;
        }
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    m_open = true;
    const char* d = SDL_GetCurrentAudioDriver();
    m_driver = d ? d : "";
    return true;
}

AudioSystem::~AudioSystem() {
    if (m_open) {
        // Unhooking takes the audio lock, so no callback is running on us afterwards.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (m_initedSdl) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::HookCallback(void* self, unsigned char* stream, int len) {
    auto* sys = static_cast<AudioSystem*>(self);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    sys->m_mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

void AudioSystem::Update() {
    if (m_clock != Clock::Game) return;
    m_owedFrames += static_cast<double>(Time::unscaledDeltaTime()) * kRate;
    const int frames = static_cast<int>(m_owedFrames);
    if (frames <= 0) return;
    m_owedFrames -= frames;
    m_scratch.resize(static_cast<size_t>(frames) * 2);
    m_mixer->Mix(m_scratch.data(), frames);
}

}  // namespace engine

#pragma once
// The audio service: opens the output device through SDL2_mixer and owns the mixer that
// AudioSource components play on. The app adds it once, before the first scene loads:
//
//     engine.AddSubsystem(std::make_unique<engine::AudioSystem>());                  // window
//     engine.AddSubsystem(std::make_unique<engine::AudioSystem>(AudioSystem::Clock::Game));
//                                                                          // headless runs
//
// With Clock::Device the device's callback drives playback in real time. When no sound card
// can be opened, the system retries with SDL_AUDIODRIVER=dummy, so playback, isPlaying and
// timing still behave; SDL_AUDIODRIVER=disk writes the real mix to SDL_DISKAUDIOFILE.
// With Clock::Game sounds advance by unscaled game time in Update and the device stays silent:
// headless runs, which go faster than real time, then hear sounds end on the same frame every
// run. Without an AudioSystem, sources stay silent and report not playing.
#include <memory>
#include <string>
#include <vector>

#include "engine/Subsystem.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSystem : public Subsystem {
  public:
    /// What advances playback.
    enum class Clock { Device, Game };

    /// Opens the device (falling back to the dummy driver). `Clock::Game` still opens it, for
    /// decoding, but mixes in Update.
    explicit AudioSystem(Clock clock = Clock::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The current engine's audio system, or nullptr.
    static AudioSystem* Current();

    AudioMixer& mixer() { return *m_mixer; }
    Clock clock() const { return m_clock; }
    /// A device is open (a real one or a fallback driver).
    bool deviceOpen() const { return m_open; }
    /// Name of the SDL audio driver in use ("" when none could be opened).
    const std::string& driverName() const { return m_driver; }

    /// Game clock: mixes the frame's unscaled time.
    void Update() override;

  private:
    bool TryOpen();
    static void HookCallback(void* self, unsigned char* stream, int len);

    Clock m_clock;
    std::unique_ptr<AudioMixer> m_mixer;
    bool m_open = false;
    bool m_initedSdl = false;
    std::string m_driver;
    double m_owedFrames = 0;  // fractional frames carried between game-clock updates
    std::vector<float> m_scratch;
};

}  // namespace engine

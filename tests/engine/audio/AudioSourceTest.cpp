/*
 * Covers sound playback at three levels: the mixer alone, sources driven by game time, and whole
 * systems on an SDL driver. Sources hand clips to the audio system's mixer as voices, and those
 * advance only as frames are mixed, so the first two levels are exact and the device tests have to
 * wait in real time. The listener volume is static and the SDL driver is chosen through the
 * process environment, so tests that change either set it again afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/SignalMeasures.h"

using namespace engine;
using audio_test::Rms;

namespace {
// No attack or release and full sustain keep the tone at one level, so loudness measured in any
// stretch can be compared with another.
std::shared_ptr<const AudioClip> Tone(float seconds, float freq = 440) {
    return AudioClip::Synthesize(
        "wave = sine\nfreq = " + std::to_string(freq) +
            "\nattack = 0\nsustain = 1\nrelease = 0\nduration = " + std::to_string(seconds) + "\n",
        "tone");
}
std::vector<float> MixFor(AudioMixer& m, int frames) {
    // The mix is stereo, two floats for each frame.
    std::vector<float> out(2 * static_cast<size_t>(frames));
    m.Mix(out.data(), frames);
    return out;
}
}  // namespace

TEST(AudioMixerTest, PitchLoopVolumeAndListener) {
    auto clip = Tone(0.1f);  // 4410 frames
    AudioMixer m(44100);
    auto plain = m.Start(clip, {});
    auto fast = m.Start(clip, {.pitch = 2});
    auto looped = m.Start(clip, {.loop = true});
    // At double pitch 2300 output frames use up 4600 clip frames, more than the 4410 there are,
    // while the plain voice is just over halfway.
    MixFor(m, 2300);
    EXPECT_TRUE(m.IsActive(plain));
    EXPECT_FALSE(m.IsActive(fast)) << "double pitch plays the clip in half the time";
    EXPECT_NEAR(m.Position(plain), 2300 / 44100.0, 1e-6);
    MixFor(m, 2200);
    EXPECT_FALSE(m.IsActive(plain));
    EXPECT_TRUE(m.IsActive(looped));
    EXPECT_NEAR(m.Position(looped), (4500 - 4410) / 44100.0, 1e-6) << "a loop wraps";
    m.StopAll();

    // Volume scales the output; the listener's volume 0 silences everything.
    auto full = m.Start(clip, {.volume = 1, .loop = true});
    float loud = Rms(MixFor(m, 1000));
    // Fields left out of the settings take their defaults, so loop has to be named again on every
    // Set or the voice would be set not to loop.
    m.Set(full, {.volume = 0.25f, .loop = true});
    MixFor(m, 1000);  // the change ramps in over one mix
    EXPECT_NEAR(Rms(MixFor(m, 1000)), loud * 0.25f, loud * 0.03f);
    AudioListener::volume = 0;
    // This mix is thrown away because the volume is still ramping down in it; the next one is
    // exactly silent.
    MixFor(m, 1000);
    EXPECT_EQ(Rms(MixFor(m, 1000)), 0.0f);
    AudioListener::volume = 1;

    // Paused voices hold their place.
    m.Set(full, {.loop = true, .paused = true});
    double at = m.Position(full);
    MixFor(m, 1000);
    EXPECT_EQ(m.Position(full), at);
    // Id 0 means that no voice was started.
    EXPECT_EQ(m.Start(nullptr, {}), 0u);

    // A flood of sounds is capped, dropping the oldest one-offs and keeping the loops.
    m.StopAll();
    auto music = m.Start(clip, {.loop = true});
    AudioMixer::VoiceId first = 0;
    // One loop and kMaxVoices + 5 one-offs are six voices too many, so the six oldest one-offs go,
    // the first among them. Nothing is mixed meanwhile, so none can have ended by itself. The loop
    // is older than all of them and still stays.
    for (size_t i = 0; i < AudioMixer::kMaxVoices + 5; ++i) {
        auto id = m.Start(clip, {});
        if (i == 0) first = id;
    }
    EXPECT_EQ(m.activeVoices(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(m.IsActive(music));
    EXPECT_FALSE(m.IsActive(first));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    Engine eng;
    // With the game clock the engine's frames move the sounds, so positions and end times do not
    // depend on the machine's speed.
    AudioSystem* audio = eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    std::shared_ptr<const AudioClip> clip = Tone(0.5f);
    AudioSource* MakeSource() {
        auto* s = NewObject("Speaker")->AddComponent<AudioSource>();
        // The clip is set after AddComponent has awoken the source, so the source stays silent
        // until a test plays it.
        s->clip = clip;
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInGameTime) {
    auto* s = MakeSource();
    EXPECT_FALSE(s->isPlaying()) << "clip set after awake: nothing plays by itself";
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    eng.RunFrames(27);  // 0.45 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.45f, 0.01f);
    // 31 frames are about 0.517 s, just past the 0.5 s clip.
    eng.RunFrames(4);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->mixer().activeVoices(), 0u);

    s->loop = true;
    s->Play();
    // One second is two full passes of the clip.
    eng.RunFrames(60);
    EXPECT_TRUE(s->isPlaying()) << "a looping sound keeps going";
    // A paused source reports that it is not playing but keeps its position; UnPause goes on from
    // there, while Play begins again at 0.
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    float t = s->time();
    eng.RunFrames(10);
    EXPECT_EQ(s->time(), t);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f) << "Play restarts from the beginning";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheSource) {
    auto* s = MakeSource();
    // Each one-shot takes a voice of its own, so the second does not cut off the first.
    s->PlayOneShot(clip, 0.5f);
    s->PlayOneShot(clip);
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the main sound";
    EXPECT_EQ(audio->mixer().activeVoices(), 2u);
    s->Stop();
    EXPECT_EQ(audio->mixer().activeVoices(), 0u) << "Stop ends one-shots too";
    s->PlayOneShot(nullptr);
    EXPECT_EQ(audio->mixer().activeVoices(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndLifetime) {
    GameObject* obj = nullptr;
    AudioSource* s = nullptr;
    {
        // Objects made inside the scope are awoken when it closes, so the clip and loop set below
        // are in place by then. Without it the source would awake with no clip and play nothing.
        Engine::BuildScope scope(eng);
        obj = NewObject("Music");
        s = obj->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
    }
    EXPECT_TRUE(s->isPlaying()) << "fields set in the build, played when awoken";
    obj->SetActive(false);
    EXPECT_EQ(audio->mixer().activeVoices(), 0u) << "deactivation stops the sound";
    obj->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Two voices are now live, the loop and the one-shot, and both must end with the object.
    s->PlayOneShot(clip);
    Destroy(obj);
    eng.Tick(1.0 / 60);
    EXPECT_EQ(audio->mixer().activeVoices(), 0u) << "destroying the object stops all its sounds";
}

TEST(AudioSourceNoSystemTest, SilentWithoutAnAudioSystem) {
    Engine eng;
    Debug::Clear();
    auto* s = NewObject("S")->AddComponent<AudioSource>();
    s->clip = Tone(0.1f);
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Debug::Contains("no AudioSystem"));
}

// The disk driver writes the real mix (float stereo) to a file: what is played is audible,
// and a silent source or a muted listener writes silence.
TEST(AudioDeviceTest, DiskDriverHearsVolumeAndMute) {
    struct Case {
        const char* name;
        float sourceVolume;
        bool mute;
        float listener;
        bool audible;
    } cases[] = {{"normal", 1, false, 1, true},
                 {"source-volume-0", 0, false, 1, false},
                 {"source-muted", 1, true, 1, false},
                 {"listener-volume-0", 1, false, 0, false}};
    const std::string dir = std::string(MUGLOO_BINARY_DIR) + "/audio-test";
    Files::CreateDirectories(dir);
    for (const auto& c : cases) {
        const std::string file = dir + "/disk-" + c.name + ".raw";
        Files::Delete(file);
        // The driver is picked when the audio system is created, so both variables must be set
        // before the engine block below. The last argument makes SDL overwrite an earlier value.
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            // The block ends the engine and its audio system before the output file is read.
            Engine eng;
            auto* sys = eng.AddSubsystem(std::make_unique<AudioSystem>());
            ASSERT_EQ(sys->driverName(), "disk");
            AudioListener::volume = c.listener;
            auto* s = NewObject("S")->AddComponent<AudioSource>();
            s->clip = Tone(0.25f);
            s->volume = c.sourceVolume;
            s->mute = c.mute;
            s->Play();
            // No frames are run here: the device pulls the sound along. The wait is limited to
            // about 2 s so that a stuck device fails the test instead of hanging it.
            for (int i = 0; i < 200 && s->isPlaying(); ++i) SDL_Delay(10);
            EXPECT_FALSE(s->isPlaying()) << c.name << ": the device clock ran the clip out";
            SDL_Delay(60);
        }
        AudioListener::volume = 1;
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> mix(bytes.size() / sizeof(float));
        std::memcpy(mix.data(), bytes.data(), mix.size() * sizeof(float));
        // Two channels for a quarter of a second at 44100 Hz are 22050 floats. The silent cases
        // must reach this too, which shows that silence was written rather than nothing.
        ASSERT_GT(mix.size(), 2u * 44100 / 4) << c.name << ": at least the clip was written";
        const float rms = Rms(mix);
        if (c.audible) {
            EXPECT_GT(rms, 0.05f) << c.name;
        } else {
            EXPECT_EQ(rms, 0.0f) << c.name;
        }
    }
    // The variable holds for the whole process, so the tests that follow get the dummy driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioDeviceTest, FallsBackToTheDummyDriver) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Debug::Clear();
    {
        Engine eng;
        auto* sys = eng.AddSubsystem(std::make_unique<AudioSystem>());
        // An unknown driver name must not leave the system without a device, because the device's
        // callback is what makes sounds end.
        EXPECT_TRUE(sys->deviceOpen());
        EXPECT_EQ(sys->driverName(), "dummy");
        EXPECT_TRUE(Debug::Contains("using the dummy driver"));
        // The dummy driver's callback advances sounds in real time.
        auto* s = NewObject("S")->AddComponent<AudioSource>();
        s->clip = Tone(0.05f);
        s->Play();
        for (int i = 0; i < 200 && s->isPlaying(); ++i) SDL_Delay(10);
        EXPECT_FALSE(s->isPlaying());
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/*
 * Renders sounds from key = value text and measures the samples that come out: their number,
 * loudness, peak and pitch. Most tests pass short texts straight to the renderer, one walks the
 * sound files under the assets folder, and one saves a clip as a WAV file and loads it back.
 * Faults in the text are reported through the debug log, which tests clear before they look for
 * messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/SignalMeasures.h"
#include "engine/audio/Synth.h"

using namespace engine;
using audio_test::Rms;

namespace {
// Largest distance from zero on either side, and 0 for an empty buffer.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}
}  // namespace

TEST(SynthTest, EffectLengthFollowsDurationAndIsAudible) {
    auto r = Synth::Render("wave = sine\nfreq = 440\nduration = 0.25\nrelease = 0.05\n");
    ASSERT_TRUE(r);
    // 0.25 s at 44100 Hz is 11025 samples: the release lies within the duration and adds nothing
    // to it.
    EXPECT_EQ(r->samples.size(), 11025u);
    EXPECT_GT(Rms(r->samples), 0.1f);
    EXPECT_LE(Peak(r->samples), 1.0f);
    // A 440 Hz sine crosses zero upwards about 440 times a second.
    int up = 0;
    // The comparison adds 1 for each step from below zero to zero or above. 440 Hz over 0.25 s
    // gives about 110, and the margin of 2 allows for the cut at both ends.
    for (size_t i = 1; i < r->samples.size(); ++i)
        up += r->samples[i - 1] < 0 && r->samples[i] >= 0;
    EXPECT_NEAR(up, 110, 2);
    // The release ends in silence.
    EXPECT_LT(std::fabs(r->samples.back()), 0.01f);
}

TEST(SynthTest, LoopLengthIsExactAndLongNotesWrap) {
    // 8 sixteenth steps at 120 bpm = 1 s; the only note, on the last step, rings past the end.
    const char* song =
        "bpm = 120\nsteps_per_beat = 4\nloop = LOOP\n[lead]\nwave = square\nrelease = 0.3\n"
        "pattern = . . . . . . . G4\n";
    std::string looped = song, once = song;
    // The search is case sensitive, so it finds the capital placeholder and not the key in front
    // of it. The two texts then differ only in the loop value.
    looped.replace(looped.find("LOOP"), 4, "true");
    once.replace(once.find("LOOP"), 4, "false");
    auto a = Synth::Render(looped), b = Synth::Render(once);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->loop);
    EXPECT_EQ(a->samples.size(), 44100u);
    EXPECT_GT(b->samples.size(), 44100u) << "a one-off song keeps its tail";
    // The tail wraps to the loop's start (so it repeats seamlessly), and only when looping.
    std::vector<float> headA(a->samples.begin(), a->samples.begin() + 2000);
    std::vector<float> headB(b->samples.begin(), b->samples.begin() + 2000);
    // These 2000 samples are the first 45 ms, where the pattern has a rest. Sound here can only be
    // the wrapped tail, and without looping the stretch is exactly silent.
    EXPECT_GT(Rms(headA), 0.05f);
    EXPECT_EQ(Rms(headB), 0.0f);
}

TEST(SynthTest, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440.0f},   {"C4", 261.63f}, {"F#4", 369.99f},
                 {"Bb3", 233.08f}, {"C6", 1046.5f}, {"a2", 110.0f}};
    // Letters may be in either case, and a sharp or flat stands between letter and octave. A2 lies
    // two octaves below A4, so 440 / 4 = 110.
    for (auto& c : cases) {
        auto f = Synth::NoteFrequency(c.name);
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(*f, c.hz, 0.02f) << c.name;
    }
    // A name is refused if its letter is unknown, its octave is missing or has two digits, or
    // another sign stands where the sharp or flat belongs.
    for (const char* bad : {"H4", "C", "C#", "Cx4", "", "C10"})
        EXPECT_FALSE(Synth::NoteFrequency(bad)) << bad;
}

TEST(SynthTest, BadLinesAreLoggedAndSkipped) {
    Debug::Clear();
    // Each of the first four lines is wrong in its own way, and the messages count lines from 1.
    // The fifth still applies: 0.1 s is 4410 samples.
    auto r = Synth::Render("wave = kazoo\nfreq = fast\nbogus = 1\nno equals sign\nduration = 0.1\n",
                           "t.sfx");
    ASSERT_TRUE(r) << "the good keys still make a sound";
    EXPECT_EQ(r->samples.size(), 4410u);
    EXPECT_TRUE(Debug::Contains("t.sfx:1: bad value for wave"));
    EXPECT_TRUE(Debug::Contains("t.sfx:2: bad value for freq"));
    EXPECT_TRUE(Debug::Contains("t.sfx:3: unknown key bogus"));
    EXPECT_TRUE(Debug::Contains("t.sfx:4: expected key = value"));

    Debug::Clear();
    // A wave shape alone gives no sound to render, so the result is empty rather than a clip of no
    // length.
    EXPECT_FALSE(Synth::Render("# only a comment\nwave = sine\n", "empty.sfx"));
    EXPECT_TRUE(Debug::Contains("empty.sfx: nothing to play"));
    EXPECT_FALSE(AudioClip::Load("sounds/does-not-exist.sfx"));
    EXPECT_TRUE(Debug::Contains("cannot read"));
}

// Every shipped parameter file (the starter library and any other under assets/) renders
// cleanly: no warnings, audible, not clipping, and music that asks to loop is a loop.
TEST(SynthTest, ShippedSoundsRenderCleanly) {
    namespace fs = std::filesystem;
    int starters = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Application::assetsPath())) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".sfx" && ext != ".mus")) continue;
        const std::string file = entry.path().string();
        // Counts files whose own folder is named sounds; the others are tested just the same.
        starters += entry.path().parent_path().filename() == "sounds";
        // Clearing for each file ties any message found below to this file.
        Debug::Clear();
        auto clip = AudioClip::Load(file);
        ASSERT_TRUE(clip) << file;
        // The text after the check is evaluated only when it fails, and then the log has at least
        // one line for front() to return.
        EXPECT_FALSE(Debug::Contains("Synth:")) << file << ": " << Debug::Lines().front();
        EXPECT_GT(Rms(clip->samples()), 0.05f) << file;
        EXPECT_LT(Peak(clip->samples()), 0.99f) << file;
        EXPECT_GT(clip->length(), 0.03f) << file;
        EXPECT_LT(clip->length(), ext == ".sfx" ? 3.0f : 20.0f) << file;
        if (file.find("_loop") != std::string::npos) {
            EXPECT_TRUE(clip->loopHint()) << file;
        }
    }
    EXPECT_GE(starters, 12) << "the starter library is in assets/sounds";
}

TEST(SynthTest, WavRoundTrip) {
    auto clip = AudioClip::Synthesize("wave = triangle\nfreq = 330\nduration = 0.2\n", "tri");
    ASSERT_TRUE(clip);
    std::string path = std::string(MUGLOO_BINARY_DIR) + "/audio-test/tri.wav";
    ASSERT_TRUE(clip->SaveWav(path));
    auto back = AudioClip::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frames(), clip->frames());
    EXPECT_EQ(back->frequency(), 44100);
    float worst = 0;
    for (size_t i = 0; i < clip->frames(); ++i)
        worst = std::max(worst, std::fabs(back->samples()[i] - clip->samples()[i]));
    // One 16-bit step is about 0.00003, so the limit leaves ample room for rounding.
    EXPECT_LT(worst, 1e-3f) << "16-bit quantisation only";
    // Compares pointers: while back is held, loading the same path gives the same clip and not a
    // second copy.
    EXPECT_EQ(AudioClip::Load(path), back) << "loaded clips are shared while held";
}

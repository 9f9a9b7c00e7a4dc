// Cost per frame of tweens, animators and the audio mixer, and of synthesising the shipped
// music: 2,000 running tweens, 1,000 animators with three tracks and an event, 32 voices mixed
// for one 1024-frame device buffer, and rendering each music loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;
using bench::Median;
using bench::TimeMs;

namespace {

// Receives the clip's "Beat" event: the name exposed here must match the one given to Event()
// below. The count shows that events really fired during the timed frames.
struct Sink : Component {
    int n = 0;
    Sink() { ExposeOperation("Beat", &Sink::Beat); }
    void Beat() { ++n; }
};
}  // namespace

int main() {
    {
        Engine eng;
        eng.AddSubsystem(std::make_unique<TweenSystem>());
        for (int i = 0; i < 1000; ++i) {
            auto* o = NewObject("t");
            // The tweens last 1 s and 0.7 s, but the timed ticks cover 200/60 = 3.3 s of game
            // time, so both loop to keep the load constant.
            Tween::Move(o, {1, 2, 0}, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
            Tween::Scale(o, {2, 2, 1}, 0.7f).SetLoops(-1, LoopType::Restart);
        }
        // Left untimed, so that first-frame work stays out of the median.
        eng.Tick(1.0 / 60);
        std::vector<double> f;
        for (int i = 0; i < 200; ++i) f.push_back(TimeMs([&] { eng.Tick(1.0 / 60); }));
        std::printf("frame with 2,000 tweens on 1,000 objects: median %.3f ms (%zu running)\n",
                    Median(f), eng.GetSubsystem<TweenSystem>()->activeCount());
    }
    {
        // The block before has ended, so its engine is gone before this one is built.
        Engine eng;
        auto clip = std::make_shared<AnimationClip>("walk", 0.8f, true);
        clip->Position(0, {0, 0, 0}).Position(0.4f, {0, 0.2f, 0}).Position(0.8f, {0, 0, 0});
        clip->Rotation(0, {0, 0, -5}).Rotation(0.8f, {0, 0, 5});
        clip->Scale(0, {1, 1, 1}).Scale(0.4f, {1.1f, 0.9f, 1}).Scale(0.8f, {1, 1, 1});
        // Halfway through the 0.8 s loop: at normal speed the 201 ticks (3.35 s) pass it about
        // four times, at 0.4, 1.2, 2.0 and 2.8 s.
        clip->Event(0.4f, "Beat");
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddState("Walk", clip);
        // All the animators share one controller and one clip; only the objects and components are
        // separate.
        for (int i = 0; i < 1000; ++i) {
            auto* o = NewObject("a");
            o->AddComponent<Sink>();
            o->AddComponent<Animator>()->controller = ctl;
        }
        eng.Tick(1.0 / 60);
        std::vector<double> f;
        for (int i = 0; i < 200; ++i) f.push_back(TimeMs([&] { eng.Tick(1.0 / 60); }));
        // The event count is that of a single Sink, not the total over the 1,000 objects.
        std::printf("frame with 1,000 animators (3 tracks, 1 event): median %.3f ms (%d events)\n",
                    Median(f), eng.FindObjectOfType<Sink>()->n);
    }
    {
        AudioMixer m(44100);
        auto clip = AudioClip::Load(Application::Asset("sounds/arcade_loop.mus"));
        if (!clip) return 1;
        // Pitches run from 0.8 to 1.11, so the voices step through the clip at different rates.
        // Looping keeps all 32 sounding over the 500 buffers, about 11.6 s of audio.
        for (int i = 0; i < 32; ++i)
            m.Start(clip, {.volume = 0.03f, .pitch = 0.8f + 0.01f * i, .loop = true});
        // Two floats for each of the 1024 frames, one per stereo channel.
        std::vector<float> out(2 * 1024);
        std::vector<double> f;
        for (int i = 0; i < 500; ++i) f.push_back(TimeMs([&] { m.Mix(out.data(), 1024); }));
        // The playing time of one buffer, about 23.2 ms; a median of 2.32 ms would print as 10%.
        const double bufferMs = 1024.0 / 44100 * 1000;
        std::printf(
            "mixing 32 voices, 1024 frames: median %.3f ms (%.1f%% of the %.1f ms buffer)\n",
            Median(f), 100 * Median(f) / bufferMs, bufferMs);
    }
    for (const char* name : {"home_loop", "arcade_loop", "kitchen_loop"}) {
        auto text = Files::ReadAll(Application::Asset(std::string("sounds/") + name + ".mus"));
        if (!text) return 1;
        std::shared_ptr<const AudioClip> c;
        // One run per loop, not a median, with the file already read. The clip is kept outside the
        // lambda so its length can be printed; a null one prints as 0.
        double ms = TimeMs([&] { c = AudioClip::Synthesize(*text, name); });
        std::printf("synthesising %s (%.2f s of music): %.1f ms\n", name, c ? c->length() : 0.0f,
                    ms);
    }
    return 0;
}

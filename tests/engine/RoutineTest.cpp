/*
 * Tests coroutines and calls scheduled by name, both owned by a component and advanced by engine
 * frames. Counters on the components show how far a routine has come or how often a call ran, and
 * the tests step 1/60 s frames to just before and just after a due time. The second concern is
 * ending: by stopping, deactivation, destruction or a scene change.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"

using namespace engine;

namespace {
// Counts steps of a routine that waits in each of the supported ways.
class Stepper : public Component {
public:
    int steps = 0;
    bool flag = false;
    int invoked = 0;
    // Invoke takes a name, so the method has to be registered under it first; an unregistered name
    // is refused.
    Stepper() { ExposeOperation("Tick", &Stepper::Tick); }
    void Tick() { ++invoked; }
    // Each wait is followed by a count, so the value of steps tells which wait the routine is in:
    // 1 next frame, 2 scaled seconds, 3 the flag, 4 the child. The child adds the fifth step and
    // the return from it the sixth.
    Routine Waits() {
        ++steps;
        co_await NextFrame();
        ++steps;
        co_await WaitForSeconds(1.0);
        ++steps;
        co_await WaitUntil([this] { return flag; });
        ++steps;
        co_await Child();
        ++steps;
    }
    Routine Child() {
        co_await WaitForSecondsRealtime(0.5);
        ++steps;
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine eng;
    Stepper* MakeStepper(const char* name = "S") { return NewObject(name)->AddComponent<Stepper>(); }
};
}  // namespace

TEST_F(RoutineTest, EachKindOfWaitResumesWhenDue) {
    auto* s = MakeStepper();
    eng.Tick(1.0 / 60);
    s->StartCoroutine(s->Waits());
    EXPECT_EQ(s->steps, 1) << "a routine runs up to its first wait at once";
    eng.Tick(1.0 / 60);
    EXPECT_EQ(s->steps, 2);
    // 59 frames are about 0.983 s; the two after them bring it to about 1.017 s.
    eng.RunFrames(59, 1.0 / 60);
    EXPECT_EQ(s->steps, 2) << "one second has not passed yet";
    eng.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(s->steps, 3);
    eng.RunFrames(5, 1.0 / 60);
    EXPECT_EQ(s->steps, 3);
    s->flag = true;
    eng.Tick(1.0 / 60);
    EXPECT_EQ(s->steps, 4);
    Time::SetTimeScale(0);  // real-time waits go on while scaled time stands still
    // 31 frames are about 0.517 s of real time, enough for the child's 0.5 s wait. The child's
    // step and the parent's last one both fall in this stretch.
    eng.RunFrames(31, 1.0 / 60);
    EXPECT_EQ(s->steps, 6);
    EXPECT_EQ(s->runningCoroutines(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeScaleZero) {
    auto* s = MakeStepper();
    s->StartCoroutine(s->Waits());
    eng.Tick(1.0 / 60);
    Time::SetTimeScale(0);
    // More than three seconds of real time, yet the one-second scaled wait stays pending and steps
    // stays at 2.
    eng.RunFrames(200, 1.0 / 60);
    EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, RoutinesAndScheduledCallsEndWithTheirObject) {
    auto* s = MakeStepper();
    Ref<Stepper> ref(s);
    s->StartCoroutine(s->Forever());
    s->InvokeRepeating("Tick", 0.0f, 0.1f);
    eng.RunFrames(3, 1.0 / 60);
    EXPECT_GT(s->steps, 0);
    EXPECT_TRUE(s->IsInvoking("Tick"));
    Destroy(&s->gameObject());
    eng.RunFrames(3, 1.0 / 60);  // the frames are freed with the component; nothing runs
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, RoutinesEndWhenTheSceneIsLeftButSurvivorsKeepTheirs) {
    Ref<Stepper> local, kept;
    eng.RegisterScene("One", [&] {
        local = MakeStepper("Local");
        kept = MakeStepper("Kept");
        DontDestroyOnLoad(&kept->gameObject());
    });
    eng.RegisterScene("Two", [] {});
    eng.LoadScene("One");
    eng.Tick(1.0 / 60);
    // The references are filled by the scene builder, which runs in the tick above, so they cannot
    // be used before it.
    local->StartCoroutine(local->Forever());
    kept->StartCoroutine(kept->Forever());
    eng.LoadScene("Two");
    eng.Tick(1.0 / 60);
    EXPECT_FALSE(local);
    ASSERT_TRUE(kept);
    // Compared with a count taken after the change of scene, so the test does not depend on how
    // many steps the change itself took.
    const int before = kept->steps;
    eng.Tick(1.0 / 60);
    EXPECT_EQ(kept->steps, before + 1);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndStopCoroutineStopsOne) {
    auto* s = MakeStepper();
    auto c = s->StartCoroutine(s->Forever());
    s->StartCoroutine(s->Forever());
    EXPECT_TRUE(c.running());
    s->StopCoroutine(c);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(s->runningCoroutines(), 1u);
    s->gameObject().SetActive(false);
    EXPECT_EQ(s->runningCoroutines(), 0u);
    // Activating the object again does not bring a stopped routine back; it would have to be
    // started anew.
    s->gameObject().SetActive(true);
    const int before = s->steps;
    eng.RunFrames(3, 1.0 / 60);
    EXPECT_EQ(s->steps, before);
}

TEST_F(RoutineTest, ARoutineMayStopAllRoutinesOfItsOwnComponent) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            // The running routine is among those stopped, so its frame must stay alive until it
            // next suspends.
            StopAllCoroutines();
            ++after;  // runs on until the next wait, then is gone
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = NewObject("X")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    eng.RunFrames(4, 1.0 / 60);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(s->runningCoroutines(), 0u);
}

TEST_F(RoutineTest, InvokeOnceRepeatingAndCancelByName) {
    auto* s = MakeStepper();
    s->Invoke("Tick", 0.5f);
    eng.RunFrames(29, 1.0 / 60);
    EXPECT_EQ(s->invoked, 0);
    eng.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(s->invoked, 1);
    EXPECT_FALSE(s->IsInvoking("Tick"));

    s->InvokeRepeating("Tick", 0.1f, 0.25f);  // at 0.1, 0.35, 0.6, 0.85 ...
    // 60 frames make one second, which covers the four times listed; the fifth, at 1.1 s, is still
    // to come when the call is cancelled.
    eng.RunFrames(60, 1.0 / 60);
    EXPECT_EQ(s->invoked, 1 + 4);
    s->CancelInvoke("Tick");
    eng.RunFrames(60, 1.0 / 60);
    EXPECT_EQ(s->invoked, 5);

    Debug::Clear();
    s->Invoke("NoSuchOperation", 0.1f);
    // The unknown name is reported at once, before the delay, and nothing is scheduled.
    EXPECT_TRUE(Debug::Contains("NoSuchOperation"));
    EXPECT_FALSE(s->IsInvoking());
}

TEST_F(RoutineTest, ACallThatReschedulesItselfWithNoDelayRunsOncePerFrame) {
    struct Again : Component {
        int calls = 0;
        Again() { ExposeOperation("Spawn", &Again::Spawn); }
        void Spawn() {
            ++calls;
            // Scheduled again from inside the call itself. If the new call were run in the same
            // frame, that frame would never end.
            Invoke("Spawn", 0.0f);
        }
    };
    auto* a = NewObject("A")->AddComponent<Again>();
    a->Invoke("Spawn", 0.0f);
    eng.RunFrames(5, 1.0 / 60);
    EXPECT_EQ(a->calls, 5);
}

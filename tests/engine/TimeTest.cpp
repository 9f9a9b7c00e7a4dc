/*
 * Feeds an engine frames of chosen length and compares the fixed steps, frames and clock readings
 * that come out. A component counts its own callbacks, and the clocks are read through static
 * calls after the frames have run. Each test builds its own engine and starts counting from zero.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {
struct StepCounter : Component {
    int fixed = 0, frames = 0;
    float lastFixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime gives the step length, so 0.02 is seen here although the
        // frames last 1/60 s.
        lastFixedDelta = Time::deltaTime();
    }
    void Update() override { ++frames; }
};
}  // namespace

TEST(TimeTest, FixedStepsFollowScaledGameTime) {
    Engine eng;
    auto* c = NewObject("C")->AddComponent<StepCounter>();
    eng.RunFrames(60, 1.0 / 60);  // one second: fifty steps of 0.02
    EXPECT_EQ(c->fixed, 50);
    EXPECT_EQ(c->frames, 60);
    EXPECT_FLOAT_EQ(c->lastFixedDelta, 0.02f);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);

    Time::SetTimeScale(0.5f);
    // At half scale this real second is 0.5 s of game time: 25 more steps, 50 to 75.
    eng.RunFrames(60, 1.0 / 60);
    EXPECT_EQ(c->fixed, 75);
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-5);

    Time::SetTimeScale(0);
    eng.RunFrames(60, 1.0 / 60);
    EXPECT_EQ(c->fixed, 75) << "time scale 0 stops fixed steps";
    EXPECT_EQ(c->frames, 180) << "but frames go on";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 180);
}

TEST(TimeTest, SlowFramesRunSeveralFixedStepsAndLongStallsAreCut) {
    Engine eng;
    auto* c = NewObject("C")->AddComponent<StepCounter>();
    eng.Tick(0.1);
    EXPECT_EQ(c->fixed, 5);
    eng.Tick(10.0);  // a stall is cut to a third of a second
    EXPECT_LE(c->fixed, 5 + 18);
    EXPECT_NEAR(Time::time(), 0.1 + 1.0 / 3.0, 1e-5);
}

TEST(TimeTest, TimeSinceLevelLoadRestartsWithEachScene) {
    Engine eng;
    eng.RegisterScene("A", [] {});
    eng.LoadScene("A");
    eng.RunFrames(30, 1.0 / 60);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5, 1e-4);
    eng.LoadScene("A");
    eng.Tick(1.0 / 60);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0 / 60, 1e-4);
}

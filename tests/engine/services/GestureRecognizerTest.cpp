/*
 * Feeds touches, wheel steps and keys to the input system frame by frame and checks what the pan,
 * scale and rotate recognisers report. Input is only queued by the pointer and key calls; Frame
 * ticks the engine, which runs the recognisers, and their StateUpdated callbacks add states and
 * changes to one Applied record per recogniser. Tests compare those totals with the movement they
 * fed in. Most clear a record between phases, since it keeps growing for the whole test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/GestureSystem.h"
#include "engine/services/PanGestureRecognizer.h"
#include "engine/services/RotateGestureRecognizer.h"
#include "engine/services/ScaleGestureRecognizer.h"

using namespace engine;

namespace {
constexpr float kPi = Mathf::PI;

// What a framing screen does with the updates: applies only Executing ones.
struct Applied {
    std::vector<GestureState> states;
    Vec2 pan;          // summed pan deltas, pixels
    // A multiplier starts at 1 and is combined by multiplying, whereas pan and turn start at 0 and
    // are summed.
    double scale = 1;  // product of multipliers
    double turn = 0;   // summed radians
    // Counts updates that carry a change in another state, such as Began or Ended. A screen that
    // applies only Executing updates would lose that movement, so the tests expect 0.
    int changesOutsideExecuting = 0;
};

class GestureTest : public ::testing::Test {
  protected:
    // The engine is declared first and so destroyed last, after the recognisers. The fixture's
    // shared pointers are what keep those alive; being registered with the gesture system does
    // not.
    Engine engine;
    InputSystem* input = engine.AddSubsystem(std::make_unique<InputSystem>());
    std::shared_ptr<PanGestureRecognizer> pan = std::make_shared<PanGestureRecognizer>();
    std::shared_ptr<ScaleGestureRecognizer> scale = std::make_shared<ScaleGestureRecognizer>();
    std::shared_ptr<RotateGestureRecognizer> rotate = std::make_shared<RotateGestureRecognizer>();
    Applied panSeen, scaleSeen, rotateSeen;

    void SetUp() override {
        pan->StateUpdated = [this](GestureRecognizer& g) {
            auto& p = static_cast<PanGestureRecognizer&>(g);
            Record(panSeen, g, p.deltaX() != 0 || p.deltaY() != 0);
            // The deltas are per update, not measured from the start of the drag, so adding them
            // up gives the whole movement.
            if (g.state() == GestureState::Executing) panSeen.pan += Vec2(p.deltaX(), p.deltaY());
        };
        scale->StateUpdated = [this](GestureRecognizer& g) {
            auto& s = static_cast<ScaleGestureRecognizer&>(g);
            Record(scaleSeen, g, s.scaleMultiplier() != 1);
            if (g.state() == GestureState::Executing) scaleSeen.scale *= s.scaleMultiplier();
        };
        rotate->StateUpdated = [this](GestureRecognizer& g) {
            auto& r = static_cast<RotateGestureRecognizer&>(g);
            Record(rotateSeen, g, r.rotationRadians() != 0);
            if (g.state() == GestureState::Executing) rotateSeen.turn += r.rotationRadians();
        };
        auto& system = GestureSystem::Get();
        system.AddGesture(pan);
        system.AddGesture(scale);
        system.AddGesture(rotate);
        // Scale may run beside pan and beside rotate. Pan and rotate are not paired here.
        pan->AllowSimultaneousExecution(*scale);
        scale->AllowSimultaneousExecution(*rotate);
    }
    static void Record(Applied& a, GestureRecognizer& g, bool changed) {
        a.states.push_back(g.state());
        if (changed && g.state() != GestureState::Executing) ++a.changesOutsideExecuting;
    }
    void Frame() { engine.Tick(1.0 / 60.0); }
    static std::vector<GestureState> Bracket(const std::vector<GestureState>& s) {
        // First and last state, and whether everything between was Executing.
        std::vector<GestureState> out;
        // An empty list has no front or back, so it must leave here.
        if (s.empty()) return out;
        out.push_back(s.front());
        // Began, Executing, Executing, Ended shrinks to Began, Ended; a second gesture in the
        // record would leave its extra states in the middle. A list of one state comes back as
        // that state twice.
        for (size_t i = 1; i + 1 < s.size(); ++i)
            if (s[i] != GestureState::Executing) out.push_back(s[i]);
        out.push_back(s.back());
        return out;
    }
};

TEST_F(GestureTest, OneTouchPanReportsEveryPixelOfMovement) {
    input->PointerDown(1, {100, 500});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        input->PointerMove(1, Vec2(100 + 25.0f * i, 500 - 10.0f * i));
        Frame();
    }
    // The release is at the last moved position, so it adds nothing: ten steps of (25, -10) make
    // (250, -100). The exact total also shows that the movement which first crossed the threshold
    // is not swallowed.
    input->PointerUp(1, {350, 400});
    Frame();
    EXPECT_FLOAT_EQ(panSeen.pan.x, 250);
    EXPECT_FLOAT_EQ(panSeen.pan.y, -100);
    // As the framing screen applies it: 100 pixels to a world unit.
    EXPECT_FLOAT_EQ(panSeen.pan.x / 100, 2.5f);
    EXPECT_FLOAT_EQ(panSeen.pan.y / 100, -1.0f);
    EXPECT_EQ(Bracket(panSeen.states),
              (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
    EXPECT_EQ(panSeen.changesOutsideExecuting, 0);
    EXPECT_TRUE(scaleSeen.states.empty());
    EXPECT_TRUE(rotateSeen.states.empty());
    EXPECT_EQ(pan->state(), GestureState::Ended);
    // Ended stays readable until the next frame, which returns the recogniser to Possible.
    Frame();
    EXPECT_EQ(pan->state(), GestureState::Possible);
}

TEST_F(GestureTest, PanIsRecognisedOnlyPastItsThreshold) {
    input->PointerDown(1, {100, 100});
    Frame();
    input->PointerMove(1, {101, 100});  // a tap's wobble
    Frame();
    input->PointerUp(1, {101, 100});
    Frame();
    EXPECT_TRUE(panSeen.states.empty());
}

TEST_F(GestureTest, TwoPinchesOfOnePointOneScaleBy1_21) {
    input->PointerDown(1, {200, 500});
    input->PointerDown(2, {300, 500});
    Frame();
    // The distance goes 100, 110, 121, so each move multiplies by 1.1 and the product is 1.21.
    // Began is an update of its own with a multiplier of 1, which is why two moves give four
    // states.
    input->PointerMove(2, {310, 500});
    Frame();
    input->PointerMove(2, {321, 500});
    Frame();
    input->PointerUp(1, {200, 500});
    input->PointerUp(2, {321, 500});
    Frame();
    ASSERT_EQ(scaleSeen.states,
              (std::vector<GestureState>{GestureState::Began, GestureState::Executing,
                                         GestureState::Executing, GestureState::Ended}));
    EXPECT_NEAR(scaleSeen.scale, 1.21, 1e-5);
    EXPECT_EQ(scaleSeen.changesOutsideExecuting, 0);
    EXPECT_TRUE(rotateSeen.states.empty());  // the line between the touches did not turn
    EXPECT_TRUE(panSeen.states.empty());     // a pan is one touch
}

TEST_F(GestureTest, QuarterTurnOfTwoTouchesRotatesByHalfPi) {
    const Vec2 centre{270, 480};
    input->PointerDown(1, centre);
    input->PointerDown(2, centre + Vec2(100, 0));
    Frame();
    // Around touch 1 in 9 steps of 10 degrees, counter-clockwise.
    for (int i = 1; i <= 9; ++i) {
        const float a = 10.0f * i * Mathf::Deg2Rad;
        // Touch 2 stays on a circle of 100 pixels around touch 1, so only the angle changes and
        // the scale recogniser has nothing to report.
        input->PointerMove(2, centre + Vec2(100 * std::cos(a), 100 * std::sin(a)));
        Frame();
    }
    input->PointerUp(2, centre + Vec2(0, 100));
    Frame();
    EXPECT_NEAR(rotateSeen.turn, kPi / 2, 1e-5);
    EXPECT_NEAR(rotateSeen.turn * 57.29578, 90.0, 1e-3);
    EXPECT_EQ(Bracket(rotateSeen.states),
              (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
    EXPECT_TRUE(scaleSeen.states.empty());  // the distance stayed 100 pixels

    // Crossing the -pi/+pi line is a small turn, not a whole one.
    rotateSeen = {};
    // Touch 1 is still down from the first half. It is lifted in a frame of its own so that the
    // next turn starts from two new touches.
    input->PointerUp(1, centre);
    Frame();
    input->PointerDown(1, centre);
    input->PointerDown(2, centre + Vec2(-100, 1));
    Frame();
    input->PointerMove(2, centre + Vec2(-100, -10));
    Frame();
    // The angle goes from about 3.132 to -3.042. The plain difference is -6.174, and adding 2 pi
    // gives the real turn of about 0.11 radians counter-clockwise.
    EXPECT_NEAR(rotateSeen.turn, std::atan2(-10.0, -100.0) - std::atan2(1.0, -100.0) + 2 * kPi,
                1e-5);
    EXPECT_LT(std::fabs(rotateSeen.turn), 0.2);
}

TEST_F(GestureTest, RecognisersRunTogetherOnlyWhereAllowed) {
    struct Case {
        bool allowScaleWithRotate;
        bool scaleRuns, rotateRuns;
    };
    // When the pair may not run together, scale is expected to take the gesture and rotate to stay
    // silent throughout.
    for (Case c : {Case{true, true, true}, Case{false, true, false}}) {
        scaleSeen = rotateSeen = {};
        if (c.allowScaleWithRotate)
            scale->AllowSimultaneousExecution(*rotate);
        else
            scale->DisallowSimultaneousExecution(*rotate);
        // Pinch apart and turn at once: both gestures are present in every update.
        input->PointerDown(1, {200, 200});
        input->PointerDown(2, {300, 200});
        Frame();
        // The touches move from 100 to about 141 and then 206 pixels apart while the line between
        // them turns from 0 to 45 and then about 76 degrees.
        input->PointerMove(2, {300, 300});
        Frame();
        input->PointerMove(2, {250, 400});
        Frame();
        input->PointerUp(1, {200, 200});
        input->PointerUp(2, {250, 400});
        Frame();
        // The extra frame takes the recognisers from Ended back to Possible, so the next case
        // starts fresh.
        Frame();
        EXPECT_EQ(!scaleSeen.states.empty(), c.scaleRuns) << c.allowScaleWithRotate;
        EXPECT_EQ(!rotateSeen.states.empty(), c.rotateRuns) << c.allowScaleWithRotate;
    }
}

TEST_F(GestureTest, DesktopWheelScalesShiftWheelTurnsCtrlDragDoesBoth) {
    // Two wheel steps away from the user: 1.1 each.
    input->Scroll(2);
    Frame();
    EXPECT_NEAR(scaleSeen.scale, 1.21, 1e-5);
    // A wheel has no release event, so a frame without wheel movement is what ends the gesture.
    Frame();  // no more wheel: the gesture ends
    EXPECT_EQ(scaleSeen.states.back(), GestureState::Ended);
    EXPECT_TRUE(rotateSeen.states.empty());

    // Shift + one step towards the user turns clockwise by 15 degrees and does not scale.
    scaleSeen = {};
    input->KeyDown(KeyCode::LeftShift);
    input->Scroll(-1);
    Frame();
    EXPECT_NEAR(rotateSeen.turn, -kPi / 12, 1e-6);
    EXPECT_TRUE(scaleSeen.states.empty());
    // Shift is let go and a frame passes before the records are cleared, so the end of the wheel
    // turn does not spill into the next phase.
    input->KeyUp(KeyCode::LeftShift);
    Frame();

    // Ctrl-drag with the mouse: up scales, right turns clockwise, and nothing pans.
    rotateSeen = scaleSeen = {};
    input->KeyDown(KeyCode::LeftControl);
    input->PointerDown(0, {100, 100});
    Frame();
    // The drag goes straight up and then straight right, so each axis is measured alone: 100
    // pixels up give 1.005 to the power 100, about 1.65, and 90 pixels right give 45 degrees at
    // half a degree per pixel.
    input->PointerMove(0, {100, 200});
    Frame();
    input->PointerMove(0, {190, 200});
    Frame();
    input->PointerUp(0, {190, 200});
    Frame();
    EXPECT_NEAR(scaleSeen.scale, std::pow(1.005, 100), 1e-4);
    EXPECT_NEAR(rotateSeen.turn, -kPi / 4, 1e-5);
    EXPECT_TRUE(panSeen.states.empty());
    // Ctrl is released in its own frame before the next press, so that the new drag begins as a
    // plain one.
    input->KeyUp(KeyCode::LeftControl);
    Frame();

    // Without Ctrl the same drag pans.
    input->PointerDown(0, {100, 100});
    Frame();
    input->PointerMove(0, {130, 100});
    Frame();
    EXPECT_FLOAT_EQ(panSeen.pan.x, 30);
}

TEST_F(GestureTest, RemovedOrDroppedRecognisersAreNeverCalledAgain) {
    GestureSystem& system = GestureSystem::Get();
    EXPECT_EQ(&system, &GestureSystem::Get());
    EXPECT_EQ(system.gestureCount(), 3u);
    system.AddGesture(pan);  // no duplicate
    EXPECT_EQ(system.gestureCount(), 3u);

    input->PointerDown(1, {100, 100});
    Frame();
    input->PointerMove(1, {150, 100});
    Frame();
    ASSERT_EQ(pan->state(), GestureState::Executing);
    // Taken before the removal, so an update sent by RemoveGesture itself would fail the check as
    // well as one from the next frame. Removal in mid-gesture brings no Ended.
    const size_t calls = panSeen.states.size();
    system.RemoveGesture(pan.get());
    input->PointerMove(1, {200, 100});
    Frame();
    EXPECT_EQ(panSeen.states.size(), calls);

    // A recogniser whose owner lets it go is disposed of.
    bool called = false;
    auto temp = std::make_shared<PanGestureRecognizer>();
    temp->StateUpdated = [&](GestureRecognizer&) { called = true; };
    system.AddGesture(temp);
    // Pan is gone and temp has joined, so the count is 3 again. It falls to 2 as soon as the only
    // shared pointer is dropped, with no RemoveGesture call.
    EXPECT_EQ(system.gestureCount(), 3u);
    temp.reset();
    EXPECT_EQ(system.gestureCount(), 2u);
    // Touch 1 has been down all along, so this is real movement that a surviving recogniser could
    // have reported.
    input->PointerMove(1, {300, 100});
    Frame();
    EXPECT_FALSE(called);
}

}  // namespace

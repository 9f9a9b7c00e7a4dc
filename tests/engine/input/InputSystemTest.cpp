/*
 * Drives an input system by hand and checks what the static Input calls then report. A test queues
 * raw events for pointers, buttons, keys, scroll or tilt, calls Frame() to publish them, and reads
 * the phases and states of that one frame. Most of the checks are about timing: a press or release
 * shows as an edge for a single frame, and a press and release that arrive together are spread
 * over two frames. The name lookup at the end needs neither the fixture nor a frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {
// Feeds an InputSystem as a backend would and advances it frame by frame.
class InputSystemTest : public ::testing::Test {
  protected:
    // The static Input calls are not handed this object, yet they report its state. GoogleTest
    // builds a new fixture for each test, so no touch or held key carries over into the next one.
    InputSystem input;
    void Frame() { input.FrameBegin(); }
    const Touch* Find(int id) const {
        for (const Touch& t : input.touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
    // A missing touch records a failure but does not stop the test, so a phase must still be
    // returned. Canceled serves because no test here expects it, and a lost touch cannot pass for
    // a right answer.
    TouchPhase PhaseOf(int id) const {
        const Touch* t = Find(id);
        EXPECT_NE(t, nullptr) << "no touch " << id;
        return t ? t->phase : TouchPhase::Canceled;
    }
};

TEST_F(InputSystemTest, SeveralTouchesGoThroughTheirPhasesIndependently) {
    input.PointerDown(0, {10, 10});
    input.PointerDown(3, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(PhaseOf(3), TouchPhase::Began);

    input.PointerMove(3, {110, 190});
    Frame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    EXPECT_EQ(PhaseOf(3), TouchPhase::Moved);
    // The delta is the move since the last frame: (110, 190) less (100, 200).
    EXPECT_EQ(Find(3)->deltaPosition, Vec2(10, -10));
    EXPECT_EQ(Find(3)->position, Vec2(110, 190));

    input.PointerUp(0, {12, 10});
    Frame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    // The release carries its own position, and the Ended touch reports that one rather than the
    // last place it was seen, (10, 10).
    EXPECT_EQ(Find(0)->position, Vec2(12, 10));
    EXPECT_EQ(PhaseOf(3), TouchPhase::Stationary);
    EXPECT_EQ(Find(3)->deltaPosition, Vec2(0, 0));

    Frame();  // an ended touch is gone the frame after
    EXPECT_EQ(Find(0), nullptr);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads as an empty touch
}

// Events of one finger that would hide each other are held back: the first frame shows only the
// press, the second shows the release at its final position, and the third shows nothing.
TEST_F(InputSystemTest, PressAndReleaseBetweenTwoFramesIsSeenAsBeganThenEnded) {
    input.PointerDown(1, {50, 60});
    input.PointerMove(1, {55, 60});
    input.PointerUp(1, {58, 60});
    Frame();
    EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
    Frame();
    EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
    EXPECT_EQ(Find(1)->position, Vec2(58, 60));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A second tap queued before the first one's release was seen is not lost either.
    input.PointerDown(1, {1, 1});
    input.PointerUp(1, {1, 1});
    input.PointerDown(1, {2, 2});
    input.PointerUp(1, {2, 2});
    std::vector<TouchPhase> seen;
    // Two taps need four frames, Began and Ended for each. The two further frames find no touch
    // and add nothing, which shows that the queue has run dry.
    for (int i = 0; i < 6; ++i) {
        Frame();
        if (const Touch* t = Find(1)) seen.push_back(t->phase);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended,
                                             TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(InputSystemTest, PointerZeroIsAlsoTheMouse) {
    input.PointerDown(0, {20, 30});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vec3(20, 30, 0));

    input.PointerMove(0, {25, 35});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec3(25, 35, 0));

    input.PointerUp(0, {26, 35});
    Frame();
    // On the frame of the release the button counts as up and no longer as held, so the two are
    // never true together here.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Another pointer is a touch only: the mouse does not follow it.
    input.PointerDown(2, {300, 300});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec3(26, 35, 0));
    // Hovering moves the mouse without a touch.
    input.MouseMoved({40, 41});
    // No Frame() comes before this check: a hover position can be read at once.
    EXPECT_EQ(Input::mousePosition(), Vec3(40, 41, 0));
}

TEST_F(InputSystemTest, TheRightAndMiddleButtonsAreNotTouchesAndAClickBetweenFramesIsKept) {
    input.MouseButtonDown(1, {40, 30});
    input.MouseButtonUp(1, {40, 30});
    input.MouseButtonDown(7, {1, 1});  // no such button: ignored
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "only the primary button is a touch";
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Still held on this frame although the release is already queued, so code that polls the held
    // state sees the click too.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
    // The secondary buttons move the mouse position as well. The ignored button 7 came last with
    // (1, 1), so this also shows that its position was dropped.
    EXPECT_EQ(Input::mousePosition(), Vec3(40, 30, 0));
    Frame();  // the release comes a frame later, so the click is never lost
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    input.MouseButtonDown(2, {5, 6});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST_F(InputSystemTest, KeysAreDownForOneFrameHeldUntilReleasedThenUpForOneFrame) {
    input.KeyDown(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // The key is already held, so a second KeyDown must not raise the down edge again.
    input.KeyDown(KeyCode::Space);  // auto-repeat while held is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    input.KeyUp(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    // Down and up between two frames: down on the first, up on the next.
    input.KeyDown(KeyCode::Escape);
    input.KeyUp(KeyCode::Escape);
    Frame();
    // The back key is read from Escape and follows the same one-frame rule as GetKeyDown.
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

// Left and right keys add up, so LeftArrow with D gives -1 + 1 = 0. The last case holds UpArrow
// and W to show that they leave the horizontal axis alone.
TEST_F(InputSystemTest, HorizontalAxisFromArrowsAndAD) {
    struct Case {
        std::vector<KeyCode> held;
        float axis;
    };
    const Case cases[] = {
        {{}, 0},
        {{KeyCode::LeftArrow}, -1},
        {{KeyCode::A}, -1},
        {{KeyCode::RightArrow}, 1},
        {{KeyCode::D}, 1},
        {{KeyCode::LeftArrow, KeyCode::D}, 0},
        {{KeyCode::UpArrow, KeyCode::W}, 0},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) input.KeyDown(k);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.axis) << c.held.size() << " keys";
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
        // All cases share one InputSystem, so the keys are released and a frame is run before the
        // next case starts from zero.
        for (KeyCode k : c.held) input.KeyUp(k);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    }
}

// Scroll steps within a frame are summed, 2 - 0.5 = 1.5, and start from zero in the next frame,
// whereas tilt is a state that is kept.
TEST_F(InputSystemTest, ScrollAndTiltReachTheFrame) {
    input.Scroll(2);
    input.Scroll(-0.5f);
    input.SetAcceleration({0.25f, 0, -1});
    Frame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 1.5f);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.25f);
    Frame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.0f);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.25f);  // tilt stays until changed
}

// Case does not matter, a sign and its spelled-out name give the same key, and an unknown name
// gives None rather than an error.
TEST(KeyFromNameTest, NamesMapToKeys) {
    EXPECT_EQ(KeyFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyFromName("LEFT"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyFromName("a"), KeyCode::A);
    EXPECT_EQ(KeyFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(KeyFromName("Plus"), KeyCode::Plus);
    EXPECT_EQ(KeyFromName("+"), KeyCode::Plus);
    EXPECT_EQ(KeyFromName("minus"), KeyCode::Minus);
    EXPECT_EQ(KeyFromName("-"), KeyCode::Minus);
    EXPECT_EQ(KeyFromName("nokey"), KeyCode::None);
    EXPECT_EQ(KeyFromName(""), KeyCode::None);
}

}  // namespace

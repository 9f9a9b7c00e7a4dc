/*
 * Checks the easing curves by themselves, then tweens on a live engine in frames of 0.1 s. A tween
 * is started by a static call, is configured through the returned handle, and is advanced by the
 * engine's TweenSystem until it completes, is cancelled or loses its target. The tests watch the
 * value being moved, the completion callbacks and whether the handle is still active.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/anim/AnimTargets.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"

using namespace engine;

TEST(EaseTest, EndpointsAndMidpoints) {
    // Two inner points tell the curves apart: at 0.25, InQuad gives 0.25 * 0.25 = 0.0625 and
    // OutQuad gives 1 - 0.75 * 0.75 = 0.4375. The back and elastic curves may leave the range 0 to
    // 1 on the way, so only the input is clamped, not the result.
    struct Case {
        Ease ease;
        float at25, at50;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::InBack, -0.0641366f, -0.0876975f},
        {Ease::OutBack, 0.8174097f, 1.0876975f},
        {Ease::InOutBack, -0.0996818f, 0.5f},
        {Ease::OutElastic, 0.9116117f, 1.0156250f},
        {Ease::OutBounce, 0.4726563f, 0.765625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Both ends are compared exactly, because a finished tween must land on its end value
        // without rounding error.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.at25, 1e-4f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.at50, 1e-4f);
        EXPECT_EQ(Easing::Evaluate(c.ease, -3), 0.0f) << "progress is clamped";
        EXPECT_EQ(Easing::Evaluate(c.ease, 7), 1.0f);
    }
}

namespace {
// A component with a colour, reached through a registered binding.
class Tinted : public Component {
  public:
    Color color = Color::white();
};

class TweenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Registration is static and not tied to an engine, so it is done once for the suite
        // rather than before every test. The finder captures nothing that belongs to one test.
        AnimTargets::AddColorFinder([](GameObject& o) -> std::optional<AnimTargets::ColorAccess> {
            auto* t = o.GetComponent<Tinted>();
            if (!t) return std::nullopt;
            Ref<Tinted> r(t);
            return AnimTargets::ColorAccess{[r] { return r->color; },
                                            [r](Color c) { r->color = c; }};
        });
    }
    // The engine is declared first because the next member adds the system to it. The engine takes
    // ownership, and tweens is only a borrowed pointer.
    Engine eng;
    TweenSystem* tweens = eng.AddSubsystem(std::make_unique<TweenSystem>());
    // Frames of 0.1 s make the arithmetic readable.
    void Run(int frames) { eng.RunFrames(frames, 0.1); }
};
}  // namespace

TEST_F(TweenTest, MovesScalesRotatesFromTheCurrentValue) {
    auto* obj = NewObject("A");
    obj->transform().SetPosition({1, 0, 0});
    Tween::Move(obj, {3, 4, 0}, 1.0f);
    Tween::Scale(obj, {2, 2, 2}, 1.0f).SetEase(Ease::InQuad);
    Tween::Rotate(obj, {0, 0, 90}, 2.0f);
    // At 0.5 s the move is halfway, the scale is 1 + 0.5 * 0.5 = 1.25 under InQuad, and the
    // two-second rotation is a quarter done at 22.5 degrees.
    Run(5);
    EXPECT_NEAR(obj->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(obj->transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(obj->transform().localScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 22.5f, 1e-3f);
    Run(6);
    EXPECT_EQ(obj->transform().position(), Vec3(3, 4, 0)) << "the end value is exact";
    EXPECT_EQ(obj->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(tweens->activeCount(), 1u) << "only the 2 s rotation still runs";

    // Local moves under a parent; a delay holds the start value until it begins.
    auto* child = NewObject("B", &obj->transform());
    child->transform().SetLocalPosition({0, 0, 0});
    // The start value is read when the delay ends, not when the tween is made. After 1 s the move
    // is halfway from 2 to -2, which is 0; a start read at the call would give -1.
    Tween::MoveLocal(child, {0, -2, 0}, 1.0f).SetDelay(0.5f);
    child->transform().SetLocalPosition({0, 2, 0});  // moved before the delay ends
    Run(10);
    EXPECT_NEAR(child->transform().localPosition().y, 0.0f, 1e-4f) << "from (0, 2), halfway";
}

TEST_F(TweenTest, LoopsRestartAndYoyoCompleteOnce) {
    // At 1.5 s each case is halfway through its second pass, hence 5. Yoyo turns round on every
    // other pass, so two passes end at the start value and three at the end value.
    struct Case {
        int loops;
        LoopType type;
        float at15, end;  // value at 1.5 s and after all loops
        int frames;
    } cases[] = {{2, LoopType::Restart, 5, 10, 25},
                 {2, LoopType::Yoyo, 5, 0, 25},
                 {3, LoopType::Yoyo, 5, 10, 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops * 10 + static_cast<int>(c.type));
        // The callbacks hold v and done by reference, so each tween has to finish inside this loop
        // body. The frame counts run 0.5 s beyond the last pass.
        float v = -1;
        int done = 0;
        Tween t = Tween::Value(0, 10, 1.0f, [&](float x) { v = x; })
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++done; });
        Run(15);
        EXPECT_NEAR(v, c.at15, 1e-3f);
        EXPECT_EQ(done, 0);
        Run(c.frames - 15);
        EXPECT_EQ(v, c.end);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.IsActive());
        Run(20);
        EXPECT_EQ(done, 1) << "completion is reported once";
    }
    float v = 0;
    auto forever = Tween::Value(0, 1, 0.3f, [&](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo);
    // Ten seconds is over 33 passes of 0.3 s; a loop count of -1 has no last pass.
    Run(100);
    EXPECT_TRUE(forever.IsActive());
    forever.Cancel();
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, CancelByObjectAndById) {
    auto* a = NewObject("A");
    auto* b = NewObject("B");
    auto* tint = b->AddComponent<Tinted>();
    int completed = 0;
    Tween::Move(a, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tween::Scale(a, {3, 3, 3}, 1).OnComplete([&] { ++completed; });
    Tween other = Tween::Color(b, Color(0, 0, 0, 0), 1);
    float owned = 0;
    // An owner can be a component as well as an object. This tween belongs to b, so cancelling by
    // a must not touch it.
    Tween::Value(tint, 0, 1, 1, [&](float x) { owned = x; });  // owned by a component of b
    Run(2);
    EXPECT_TRUE(Tween::IsTweening(a));
    // Cancel by object returns how many tweens it ended, here the move and the scale, and does not
    // call their completion callbacks.
    EXPECT_EQ(Tween::Cancel(a), 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    Vec3 at = a->transform().position();
    // With the two frames before, this makes 1.2 s, enough for the one-second tweens on b to
    // finish by themselves.
    Run(10);
    EXPECT_EQ(a->transform().position(), at) << "a cancelled tween leaves the value where it was";
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tint->color, Color(0, 0, 0, 0)) << "the other object's tweens ran on";
    EXPECT_EQ(owned, 1.0f);

    Tween::Move(a, {5, 0, 0}, 1).OnComplete([&] { ++completed; });
    EXPECT_EQ(Tween::Cancel(a, true), 1);
    EXPECT_EQ(a->transform().position(), Vec3(5, 0, 0)) << "cancel with complete jumps to the end";
    EXPECT_EQ(completed, 1);

    Tween byId = Tween::Value(0, 1, 1, [&](float x) { owned = x; });
    // An id is good for one cancel; after that it names no running tween and the call returns
    // false.
    EXPECT_TRUE(Tween::Cancel(byId.id()));
    EXPECT_FALSE(Tween::Cancel(byId.id())) << "already cancelled";
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    auto* a = NewObject("A");
    auto* owner = NewObject("Owner")->AddComponent<Tinted>();
    int completed = 0;
    float v = 0;
    Tween move = Tween::Move(a, {1, 1, 0}, 1).OnComplete([&] { ++completed; });
    // The setter reads its owner, so it must not be called once the owner is gone. Naming the
    // owner in Value is what ties the tween's life to it, since the system cannot see what a
    // lambda captures.
    Tween value = Tween::Value(owner, 0, 1, 1, [&v, owner](float x) {
                      v = x + owner->color.r;
                  }).OnComplete([&] { ++completed; });
    Run(2);
    Destroy(a);
    Destroy(&owner->gameObject());
    Run(20);  // under ASan a setter touching a freed target would be caught here
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(completed, 0);
    // Dead tweens must also leave the system's list, not merely stop moving.
    EXPECT_EQ(tweens->tweens().size(), 0u);

    // A value tween without an owner ends with the scene.
    eng.RegisterScene("S", [] {});
    eng.SetSceneList({"S"});
    // Only 0.1 s of its 5 s passes, so it is the scene load that ends it and not its own duration.
    Tween loose = Tween::Value(0, 1, 5, [&](float x) { v = x; });
    eng.LoadScene("S");
    Run(1);
    EXPECT_FALSE(loose.IsActive());
}

TEST_F(TweenTest, UnscaledTimeRunsWhilePaused) {
    float scaled = 0, unscaled = 0;
    Tween::Value(0, 1, 1, [&](float x) { scaled = x; });
    Tween::Value(0, 1, 1, [&](float x) { unscaled = x; }).SetUnscaledTime();
    Time::SetTimeScale(0);
    // Half a second of real time passes with game time stopped, so only the unscaled tween moves.
    Run(5);
    Time::SetTimeScale(1);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

// Uses a bare engine because the fixture would add the system. The handle returned by the failed
// call must still accept chained settings such as SetEase.
TEST(TweenNoSystemTest, LogsAndDoesNothing) {
    Engine eng;
    Debug::Clear();
    auto* a = NewObject("A");
    Tween t = Tween::Move(a, {1, 0, 0}, 1).SetEase(Ease::OutQuad);
    // The default frame is 1/60 s, so this is longer than the tween would have needed.
    eng.RunFrames(100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
    EXPECT_TRUE(Debug::Contains("no TweenSystem"));
    Debug::Clear();
    EXPECT_EQ(Tween::Cancel(a), 0);
}

TEST_F(TweenTest, ColorNeedsABinding) {
    Debug::Clear();
    auto* plain = NewObject("Plain");
    Tween t = Tween::Color(plain, Color::red(), 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(Debug::Contains("Plain has no colour to tween"));
    auto* tinted = NewObject("T")->AddComponent<Tinted>();
    Tween::Color(&tinted->gameObject(), Color(1, 0, 0, 0), 1).SetEase(Ease::Linear);
    // Halfway from white to (1, 0, 0, 0), green and alpha are both at 0.5.
    Run(5);
    EXPECT_NEAR(tinted->color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(tinted->color.a, 0.5f, 1e-4f);
}

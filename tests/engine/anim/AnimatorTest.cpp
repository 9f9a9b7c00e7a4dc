/*
 * Steps an animator and its clips in frames of 0.1 s and reads the results back from the object's
 * transform, the current state name and a listener's counters. The fixture builds one small state
 * graph for the animator tests; parameters set by a test take effect when the next frame evaluates
 * the transitions, while Play changes state at once. The last test leaves the animator out and
 * samples clips directly on an object tree.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/anim/AnimTargets.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace {
// Counts the animation events it receives.
class Listener : public Component {
  public:
    int hits = 0, ends = 0;
    Listener() {
        // Clip events name their receiver by string, so these names must match the ones given to
        // Event in the tests below.
        ExposeOperation("Hit", &Listener::Hit);
        ExposeOperation("End", &Listener::End);
    }
    void Hit() { ++hits; }
    void End() { ++ends; }
};

// The fixed x tells which clip is posing the object, while y climbs from 0 to 1 over the length
// and so equals the normalized time. A 0.5 s clip at 0.25 s gives y = 0.5.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop, float x) {
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    c->Position(0, {x, 0, 0}).Position(length, {x, 1, 0});
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the engine must stay above the object that
    // NewObject makes.
    Engine eng;
    std::shared_ptr<AnimatorController> ctl = std::make_shared<AnimatorController>();
    GameObject* obj = NewObject("Chef");
    Listener* listener = obj->AddComponent<Listener>();
    Animator* anim = nullptr;

    void SetUp() override {
        ctl->AddParameter("catch", AnimatorController::ParamType::Trigger);
        ctl->AddParameter("dead", AnimatorController::ParamType::Bool);
        ctl->AddParameter("lives", AnimatorController::ParamType::Int, 3);
        ctl->AddState("Idle", Clip("idle", 1.0f, true, 0));
        ctl->AddState("Catch", Clip("catch", 0.5f, false, 1));
        ctl->AddState("Dead", Clip("dead", 1.0f, false, 2));
        // A state may have no clip; it then counts as finished from the moment it is entered.
        ctl->AddState("Low", nullptr);
        // Idle is added first and is where the animator starts. The trigger is used up by the
        // transition that takes it, whereas the bool and int conditions keep their values.
        ctl->AddTransition("Idle", "Catch").If("catch");
        ctl->AddTransition("Catch", "Idle").ExitTime(0.9f);
        ctl->AddAnyStateTransition("Dead").If("dead");
        ctl->AddTransition("Idle", "Low").Less("lives", 2);
        anim = obj->AddComponent<Animator>();
        anim->controller = ctl;
    }
    void Run(int frames) { eng.RunFrames(frames, 0.1); }
    float X() const { return obj->transform().localPosition().x; }
};
}  // namespace

TEST_F(AnimatorTest, TriggerBoolIntAndExitTimeTransitions) {
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_NEAR(obj->transform().localPosition().y, 0.1f, 1e-4f) << "the idle clip plays";
    anim->SetTrigger("catch");
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Catch");
    EXPECT_EQ(X(), 1.0f) << "the new state's pose shows at once";
    // The frame that enters Catch leaves it at time 0, so four more frames reach 0.4 s, short of
    // the 0.45 s exit, and the fifth reaches 0.5 s and leaves.
    Run(4);
    EXPECT_EQ(anim->currentStateName(), "Catch") << "exit time 0.9 = 0.45 s not reached yet";
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    Run(3);
    EXPECT_EQ(anim->currentStateName(), "Idle") << "the trigger was consumed";

    anim->SetInteger("lives", 1);
    EXPECT_EQ(anim->GetInteger("lives"), 1);
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Low");
    EXPECT_EQ(anim->normalizedTime(), 1.0f) << "a state with no clip is at its end";

    // Low has no transition of its own, so only the any-state rule can lead out of it.
    anim->SetBool("dead", true);
    EXPECT_TRUE(anim->GetBool("dead"));
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Dead");
    // The bool is still true in these five frames. A restart on each of them would hold the time
    // at 0, so reaching 0.5 shows that the state was left alone.
    Run(5);
    EXPECT_EQ(anim->currentStateName(), "Dead") << "any state does not restart itself";
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerWaitsUntilUsedAndCanBeReset) {
    Run(1);
    anim->SetTrigger("catch");
    // A trigger that is reset before a frame evaluates it has no effect.
    anim->ResetTrigger("catch");
    Run(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    Debug::Clear();
    // Unknown names are logged and otherwise ignored, leaving the current state as it was.
    anim->SetTrigger("nope");
    anim->Play("Nowhere");
    EXPECT_TRUE(Debug::Contains("no parameter named nope"));
    EXPECT_TRUE(Debug::Contains("no state named Nowhere"));
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayRestartsFromTheStart) {
    // Play needs no frame to show: the state name and the pose are checked before anything runs.
    // Playing the current state again rewinds it, and the second argument picks a normalized start
    // time.
    anim->Play("Dead");
    EXPECT_EQ(anim->currentStateName(), "Dead");
    EXPECT_EQ(X(), 2.0f);
    Run(5);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
    anim->Play("Dead");
    EXPECT_EQ(anim->normalizedTime(), 0.0f);
    EXPECT_EQ(obj->transform().localPosition().y, 0.0f);
    anim->Play("Dead", 0.25f);
    EXPECT_NEAR(obj->transform().localPosition().y, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirTime) {
    auto loop = std::make_shared<AnimationClip>("blink", 1.0f, true);
    loop->Event(0, "End").Event(0.45f, "Hit");
    auto once = std::make_shared<AnimationClip>("swing", 0.5f, false);
    once->Event(0.2f, "Hit").Event(0.5f, "End");
    ctl->AddState("Blink", loop);
    ctl->AddState("Swing", once);

    anim->Play("Blink");
    Run(4);  // 0.4 s
    EXPECT_EQ(listener->ends, 1) << "an event at 0 fires as the pass begins";
    EXPECT_EQ(listener->hits, 0);
    Run(1);
    EXPECT_EQ(listener->hits, 1);
    // The time goes from 0.5 to 1.5 s, crossing End at 1.0 and Hit at 1.45.
    Run(10);  // through 1.5 s: one more pass begins and passes 0.45
    EXPECT_EQ(listener->ends, 2);
    EXPECT_EQ(listener->hits, 2);
    // From 1.5 to 4.5 s the step crosses End at 2, 3 and 4 and Hit at 2.45, 3.45 and 4.45. Every
    // pass must be walked; comparing only the first and last position would lose events.
    anim->Step(3.0f);  // a long frame spans three passes
    EXPECT_EQ(listener->hits, 5);
    EXPECT_EQ(listener->ends, 5);

    listener->hits = listener->ends = 0;
    anim->Play("Swing");
    // Two seconds is four times the clip's length, yet a clip that does not loop stays at its end
    // and sends nothing more.
    Run(20);
    EXPECT_EQ(listener->hits, 1);
    EXPECT_EQ(listener->ends, 1) << "an event at the very end of a one-off clip fires once";
    anim->Play("Swing");
    Run(10);
    EXPECT_EQ(listener->hits, 2) << "Play replays the events";
}

TEST_F(AnimatorTest, SampleAndUnscaledModeWhileTimeIsStopped) {
    Run(1);
    Time::SetTimeScale(0);
    const float y = obj->transform().localPosition().y;
    Run(5);
    EXPECT_EQ(obj->transform().localPosition().y, y) << "normal mode stops with time";
    // Sample writes the pose directly and needs no running clock, so it works at time scale 0 in
    // either mode.
    anim->Sample(*ctl->FindState("Dead")->clip, 0.75f);
    EXPECT_EQ(X(), 2.0f);
    EXPECT_NEAR(obj->transform().localPosition().y, 0.75f, 1e-5f);
    anim->updateMode = Animator::UpdateMode::UnscaledTime;
    anim->Play("Idle");
    // Three unscaled frames of 0.1 s move the one-second idle clip to y = 0.3 while game time
    // stands still.
    Run(3);
    EXPECT_NEAR(obj->transform().localPosition().y, 0.3f, 1e-4f);
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, DisablingStartsAfresh) {
    // A trigger set before the first frame is kept, and that one frame both starts in Idle and
    // moves on to Catch.
    anim->SetTrigger("catch");
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Catch");
    anim->SetBool("dead", false);
    anim->SetEnabled(false);
    Run(3);
    anim->SetEnabled(true);
    EXPECT_EQ(anim->GetInteger("lives"), 3) << "defaults again";
    // If Catch had resumed, this frame would still be short of its 0.45 s exit, so finding Idle
    // shows that the graph began again.
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST(AnimationClipTest, TracksOnChildrenColourSpriteActiveAndFloat) {
    Engine eng;
    // Test bindings for a component with a colour and a picture.
    struct Face : Component {
        Color color = Color::white();
        std::string sprite;
    };
    // The finder captures nothing and looks the component up on the object it is given, returning
    // nullopt if there is none. The accessors hold a plain pointer, so they are valid only while
    // that component lives.
    AnimTargets::AddColorFinder([](GameObject& o) -> std::optional<AnimTargets::ColorAccess> {
        auto* f = o.GetComponent<Face>();
        if (!f) return std::nullopt;
        return AnimTargets::ColorAccess{[f] { return f->color; }, [f](Color c) { f->color = c; }};
    });
    AnimTargets::AddSpriteSetter([](GameObject& o, const std::any& v) {
        auto* f = o.GetComponent<Face>();
        // Pictures travel as std::any, which lets a string stand for a sprite here. The pointer
        // form of any_cast gives null for another type instead of throwing, and false reports that
        // the value was not taken.
        auto* s = std::any_cast<std::string>(&v);
        if (!f || !s) return false;
        f->sprite = *s;
        return true;
    });
    auto* root = NewObject("Root");
    auto* arm = NewObject("Arm", &root->transform());
    auto* hand = NewObject("Hand", &arm->transform());
    auto* face = hand->AddComponent<Face>();
    auto* flag = NewObject("Flag", &root->transform());
    float gauge = 0;

    // Paths are relative to the sampled root. At 0.25 s the linear tracks are a quarter of the
    // way: 22.5 degrees, green 0.75 and gauge 2.5. Sprite and active tracks hold the last key
    // passed, so they change only at 0.6 and 0.5 s.
    AnimationClip c("wave", 1.0f);
    c.Rotation(0, {0, 0, 0}, "Arm").Rotation(1, {0, 0, 90}, "Arm");
    c.Scale(0.5f, {2, 2, 1}, "Arm/Hand");
    c.Color(0, Color(1, 1, 1, 1), "Arm/Hand").Color(1, Color(1, 0, 0, 0), "Arm/Hand");
    c.Sprite(0, std::string("open"), "Arm/Hand").Sprite(0.6f, std::string("fist"), "Arm/Hand");
    c.Active(0, true, "Flag").Active(0.5f, false, "Flag");
    // The setter comes with the first key; the second call adds a key to the same track by name.
    // It writes to a local by reference, so gauge must outlive every Sample of this clip.
    c.Float("gauge", 0, 0, [&gauge](GameObject&, float v) { gauge = v; }).Float("gauge", 1, 10);
    c.Position(0, {0, 0, 0}, "Missing/Part");  // silently skipped

    c.Sample(*root, 0.25f);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 22.5f, 1e-4f);
    EXPECT_EQ(hand->transform().localScale(), Vec3(2, 2, 1)) << "a single key holds";
    EXPECT_NEAR(face->color.g, 0.75f, 1e-5f);
    EXPECT_EQ(face->sprite, "open");
    EXPECT_TRUE(flag->activeSelf());
    EXPECT_NEAR(gauge, 2.5f, 1e-5f);
    c.Sample(*root, 0.75f);
    EXPECT_EQ(face->sprite, "fist") << "sprites step";
    EXPECT_FALSE(flag->activeSelf());
    c.Sample(*root, 5.0f);
    EXPECT_EQ(arm->transform().localEulerAngles().z, 90.0f) << "time is clamped to the length";
    EXPECT_EQ(face->color, Color(1, 0, 0, 0));

    AnimationClip book("book", 0.4f, true);
    // Ten pictures a second puts the keys at 0, 0.1 and 0.2 s. The clip lasts 0.4 s, so the last
    // picture holds for the rest of the pass.
    book.SpriteFrames({std::string("f0"), std::string("f1"), std::string("f2")}, 10, "Arm/Hand");
    // The explicit pair in the first element fixes the type for the other braces.
    for (auto [t, want] : {std::pair{0.05f, "f0"}, {0.15f, "f1"}, {0.25f, "f2"}, {0.39f, "f2"}}) {
        book.Sample(*root, t);
        EXPECT_EQ(face->sprite, want) << t;
    }
}

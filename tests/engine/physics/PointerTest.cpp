/*
 * Checks how a pointer press on the screen becomes mouse messages on the collider under it. A test
 * queues a press and a release on the input system, the engine ticks turn the pixel into a world
 * point and pick a collider, and a listener on that object appends its name and the message to a
 * shared list. The tests then compare that list in order, so it has to be cleared between taps
 * within a test.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace physics_test;

namespace {
class MouseLog : public Component {
  public:
    std::vector<std::string>* out = nullptr;
    void OnMouseDown() override { out->push_back(name() + ".Down"); }
    void OnMouseUp() override { out->push_back(name() + ".Up"); }
    void OnMouseUpAsButton() override { out->push_back(name() + ".UpAsButton"); }
};

// A 100 x 100 pixel screen showing 10 metres: pixel (50, 50) is the world origin.
class PointerTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Screen::SetSize(100, 100);
        input = eng.AddSubsystem(std::make_unique<InputSystem>());
        Physics2D::SetGravity({0, 0});
    }
    // The object stays a static collider, since no body is asked for. The position is set again
    // because Box takes only x and y, while z decides which of two overlapping targets is picked.
    GameObject* Target(const std::string& name, Vec2 pos, float z = 0) {
        auto* o = Box(name, pos);
        o->transform().SetPosition({pos.x, pos.y, z});
        o->AddComponent<MouseLog>()->out = &calls;
        return o;
    }
    // Positions are in pixels. A tick follows the press as well as the release, so the two are
    // handled in separate frames.
    void Tap(Vec2 down, Vec2 up) {
        input->PointerDown(0, down);
        eng.Tick(1.0 / 60);
        input->PointerUp(0, up);
        eng.Tick(1.0 / 60);
    }
    InputSystem* input = nullptr;
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(PointerTest, PressAndReleaseOnACollider) {
    using V = std::vector<std::string>;
    Target("A", {0, 0});
    Tap({52, 52}, {52, 52});
    EXPECT_EQ(calls, (V{"A.Down", "A.Up", "A.UpAsButton"}));
    calls.clear();
    // Pixel 90 is 4 m from the origin, well off the unit box. The release still reaches the
    // pressed object as Up, but UpAsButton needs it to happen over the same collider.
    Tap({52, 52}, {90, 90});  // dragged off before release
    EXPECT_EQ(calls, (V{"A.Down", "A.Up"}));
    calls.clear();
    Tap({90, 90}, {52, 52});  // pressed on nothing
    EXPECT_EQ(calls, V{});
}

TEST_F(PointerTest, TopmostColliderTakesThePressAndTheUiHookCanTakeItFirst) {
    using V = std::vector<std::string>;
    Target("Back", {0, 0}, 1);
    Target("Front", {0.2f, 0}, -1);
    // Its z of -2 would put it in front of the others, so this shows that an inactive object is
    // passed over.
    Target("Hidden", {0, 0}, -2)->SetActive(false);
    Tap({51, 50}, {51, 50});
    EXPECT_EQ(calls, (V{"Front.Down", "Front.Up", "Front.UpAsButton"}));
    calls.clear();
    phys->pointerOverUI = [](Vec2 p) { return p.x < 60; };
    Tap({51, 50}, {51, 50});
    EXPECT_EQ(calls, V{});
    // The UI hook stays installed, so the tap moves to pixel 80, which it does not claim. The new
    // conversion gives 80 / 10 - 8 = 0, where Front lies; the default one would give x = 3.
    phys->screenToWorld = [](Vec2 p) { return Vec2{p.x / 10 - 8, 0}; };  // another camera
    Tap({80, 50}, {80, 50});
    EXPECT_EQ(calls, (V{"Front.Down", "Front.Up", "Front.UpAsButton"}));
}

TEST_F(PointerTest, PressableColliderPressesByNameAndAReleasedTargetMayBeGone) {
    using V = std::vector<std::string>;
    auto* a = Target("A", {0, 0});
    Pressable* p = a->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(p->CanPress()) << "pressable in the frame it was made";
    // No pointer or tick is involved: the messages arrive before Press returns.
    p->Press();
    EXPECT_EQ(calls, (V{"A.Down", "A.Up", "A.UpAsButton"}));
    a->SetActive(false);
    EXPECT_FALSE(p->CanPress());

    calls.clear();
    auto* b = Target("B", {3, 0});
    input->PointerDown(0, {80, 50});
    eng.Tick(1.0 / 60);
    // B is destroyed between press and release, so the release has to cope with a remembered
    // target that no longer exists.
    eng.DestroyImmediate(b);
    input->PointerUp(0, {80, 50});
    eng.Tick(1.0 / 60);
    EXPECT_EQ(calls, V{"B.Down"});
}

TEST_F(PointerTest, MainCameraConvertsTheTouchPoint) {
    using V = std::vector<std::string>;
    auto* cam = NewObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({20, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 1;  // 2 m over 100 pixels
    // Spans x = 20.4 to 21.4. At 0.02 m per pixel, pixel 96 lands at 20.92 inside it, while pixel
    // 50 lands at 20, just left of it.
    Target("Far", {20.9f, 0});
    Target("Origin", {0, 0});
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(calls, V{}) << "the camera looks at x = 20, not at the origin";
    Tap({96, 50}, {96, 50});  // 0.92 m right of the camera
    EXPECT_EQ(calls, (V{"Far.Down", "Far.Up", "Far.UpAsButton"}));
}

TEST_F(PointerTest, PressesOverTheUserInterfaceStayWithIt) {
    using V = std::vector<std::string>;
    eng.AddSubsystem(Renderer::CreateHeadless(100, 100));
    Target("A", {0, 0});
    auto* canvasGo = NewObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* panel = NewObject("Panel", &canvasGo->transform());
    panel->AddComponent<RectTransform>()->StretchToParent();
    panel->AddComponent<Image>();
    eng.Tick(1.0 / 60);  // lays the canvas out
    Tap({52, 52}, {52, 52});
    EXPECT_EQ(calls, V{});
    // The panel still covers the screen, but it no longer counts as a target, so the same tap
    // reaches the collider behind it.
    panel->GetComponent<Image>()->raycastTarget = false;
    Tap({52, 52}, {52, 52});
    EXPECT_EQ(calls, (V{"A.Down", "A.Up", "A.UpAsButton"}));
}

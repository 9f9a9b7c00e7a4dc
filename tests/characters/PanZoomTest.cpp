#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/PanZoom.h"
#include "engine/render/Camera.h"
#include "engine/services/GestureSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

using characters::PanZoom;
using engine::GestureInput;
using engine::Vec2;
using engine::Vec3;

namespace {

class PanZoomTest : public mugloo_test::CharacterFixture {
  protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        auto* camObj = eng->CreateObject("Main Camera");
        camObj->tag = "MainCamera";
        cam = camObj->AddComponent<engine::Camera>();
        auto* canvasObj = eng->CreateObject("AdjustCanvas");
        canvasObj->AddComponent<engine::RectTransform>();
        auto* canvas = canvasObj->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        auto* photo = eng->CreateObject("rawImageDisplay", &canvasObj->transform());
        display = photo->AddComponent<engine::RawImage>();
        display->rectTransform().sizeDelta = {1080, 1080};
        zoom = eng->CreateObject("PanZoom")->AddComponent<PanZoom>();
        zoom->rawImageDisplay = display;
        Frames(1);  // starts PanZoom and lays the canvas out
    }
    // One update of the gesture system with these touches down.
    void Touches(std::initializer_list<Vec2> points) {
        GestureInput in;
        int id = 0;
        for (Vec2 p : points) in.touches.push_back({id++, p});
        engine::GestureSystem::Get().Process(in);
    }
    // The photo's position as the main camera sees it, in world units.
    Vec3 CameraWorld() const { return cam->ScreenToWorldPoint(display->transform().position()); }
    engine::Transform& T() const { return display->transform(); }

    engine::Camera* cam = nullptr;
    engine::RawImage* display = nullptr;
    PanZoom* zoom = nullptr;
};

TEST_F(PanZoomTest, PanOf250ByMinus100PixelsMovesThePhoto2_5ByMinus1Units) {
    ASSERT_TRUE(zoom->panGesture && zoom->scaleGesture && zoom->rotateGesture);
    const Vec3 before = CameraWorld();
    Touches({{270, 480}});
    Touches({{520, 380}});
    EXPECT_EQ(zoom->panGesture->state(), engine::GestureState::Executing);
    const Vec3 after = CameraWorld();
    EXPECT_NEAR(after.x - before.x, 2.5f, 1e-3f);
    EXPECT_NEAR(after.y - before.y, -1.0f, 1e-3f);
    Touches({});  // lifted: Ended, nothing moves
    EXPECT_NEAR(CameraWorld().x, after.x, 1e-4f);

    // The move survives the next layouts (the rect keeps it).
    Frames(2);
    EXPECT_NEAR(CameraWorld().x - before.x, 2.5f, 1e-3f);
    EXPECT_NEAR(CameraWorld().y - before.y, -1.0f, 1e-3f);
}

TEST_F(PanZoomTest, TwoPinchesOf1_1ScaleBy1_21AndAQuarterTurnRotates90Degrees) {
    // Two touches 200 pixels apart, then 220, then 242: two updates of 1.1 each.
    Touches({{170, 480}, {370, 480}});
    Touches({{160, 480}, {380, 480}});
    EXPECT_EQ(zoom->scaleGesture->state(), engine::GestureState::Executing);
    Touches({{149, 480}, {391, 480}});
    Vec3 s = T().localScale();
    EXPECT_NEAR(s.x, 1.21f, 1e-4f);
    EXPECT_NEAR(s.y, 1.21f, 1e-4f);
    EXPECT_NEAR(s.z, 1.21f, 1e-4f);
    EXPECT_TRUE(engine::Debug::Contains("Scaled: 1.1"));
    Touches({});

    // A quarter turn counter-clockwise about the midpoint, at the same distance.
    Touches({{149, 480}, {391, 480}});
    Touches({{270, 359}, {270, 601}});
    EXPECT_NEAR(T().localEulerAngles().z, 90.0f, 1e-2f);
    EXPECT_NEAR(T().localScale().x, 1.21f, 1e-4f) << "a pure turn does not scale";
}

TEST_F(PanZoomTest, UpdatesOutsideExecutingChangeNothing) {
    const Vec3 pos = T().position();
    // Below the pan's threshold: Possible, no movement; a lone second finger: no pinch.
    Touches({{270, 480}});
    Touches({{271, 480}});
    EXPECT_NE(zoom->panGesture->state(), engine::GestureState::Executing);
    Touches({});
    // The callbacks called directly in states other than Executing do nothing either.
    for (auto* g : {static_cast<engine::GestureRecognizer*>(zoom->panGesture.get()),
                    static_cast<engine::GestureRecognizer*>(zoom->scaleGesture.get()),
                    static_cast<engine::GestureRecognizer*>(zoom->rotateGesture.get())}) {
        ASSERT_NE(g->state(), engine::GestureState::Executing);
        zoom->PanGestureCallback(*g);
        zoom->ScaleGestureCallback(*g);
        zoom->RotateGestureCallback(*g);
    }
    EXPECT_EQ(T().position(), pos);
    EXPECT_EQ(T().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(T().localEulerAngles(), (Vec3{0, 0, 0}));
}

TEST_F(PanZoomTest, DestroyedPanZoomDisposesOfItsRecognisers) {
    EXPECT_EQ(engine::GestureSystem::Get().gestureCount(), 3u);
    engine::Destroy(&zoom->gameObject());
    Frames(1);
    EXPECT_EQ(engine::GestureSystem::Get().gestureCount(), 0u);
    Touches({{270, 480}});
    Touches({{520, 380}});  // would crash or move the photo if a callback were left
}

}  // namespace

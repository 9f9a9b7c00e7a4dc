#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol;
}
Color At(const Bitmap& shot, int x, int yFromBottom) {
    return shot.GetPixel(x, shot.height - 1 - yFromBottom);
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        input = eng.AddSubsystem(std::make_unique<InputSystem>());
        events = eng.AddSubsystem(std::make_unique<EventSystem>());
        renderer = eng.AddSubsystem(Renderer::CreateHeadless(540, 960));
        auto* camGo = NewObject("Main Camera");
        camGo->tag = "MainCamera";
        camera = camGo->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
        canvasGo = NewObject("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();  // 1080 x 1920 reference: scale 0.5 here
    }
    // A child of `parent` with a rect of `size` canvas units centred at `pos` from the centre.
    template <class G = Image>
    G* Element(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        auto* go = NewObject(name, &(parent ? parent : canvasGo)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go->AddComponent<G>();
    }
    void Tap(Vec2 p) {
        input->PointerDown(0, p);
        eng.Tick(1.0 / 60);
        input->PointerUp(0, p);
        eng.Tick(1.0 / 60);
    }
    Engine eng;
    InputSystem* input = nullptr;
    EventSystem* events = nullptr;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, AnchorsPlaceRectsInTheScaledCanvas) {
    // Top-right corner panel, 200 x 100 reference pixels, pivot at its top-right corner.
    auto* img = Element("Corner", {-20, -40}, {200, 100});
    auto& rt = img->rectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    // A child stretched over the lower half of the panel.
    auto* half = Element("Half", {}, {}, &img->gameObject());
    auto& hrt = half->rectTransform();
    hrt.anchorMin = {0, 0};
    hrt.anchorMax = {1, 0.5f};
    eng.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    Vec3 c[4];
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 540 - 10, 1e-3);  // top right: 20 reference px = 10 screen px in
    EXPECT_NEAR(c[2].y, 960 - 20, 1e-3);
    EXPECT_NEAR(c[0].x, 540 - 10 - 100, 1e-3);
    EXPECT_NEAR(c[0].y, 960 - 20 - 50, 1e-3);
    hrt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].y, 960 - 70, 1e-3);
    EXPECT_NEAR(c[1].y, 960 - 45, 1e-3);
    EXPECT_NEAR(hrt.rect().width, 200, 1e-3);

    // Moving the Transform (as a tween does) is kept by the layout.
    rt.transform().SetLocalPosition(rt.transform().localPosition() + Vec3{-100, 0, 0});
    eng.Tick(1.0 / 60);
    EXPECT_NEAR(rt.anchoredPosition.x, -120, 1e-3);
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 540 - 60, 1e-3);
}

TEST_F(UiTest, ImagesAndTextDrawOverTheWorld) {
    auto* world = NewObject("World")->AddComponent<SpriteRenderer>();
    world->sprite = Sprite::Create(Texture::FromBitmap(Bitmap(100, 100, Color::blue())), 10);
    auto* panel = Element("Panel", {0, 0}, {400, 400});
    panel->color = Color::green();
    auto* label = Element<Text>("Label", {0, -600}, {800, 200});
    label->text = "Hello, player";
    label->fontSize = 80;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::white();
    EXPECT_EQ(label->DisplayedText(), "Hello, player");
    eng.Tick(1.0 / 60);
    Bitmap shot = renderer->ReadScreen();
    EXPECT_TRUE(Near(At(shot, 270, 480), Color::green())) << "UI over the world";
    EXPECT_TRUE(Near(At(shot, 270 + 150, 480), Color::blue())) << "world around the panel";
    // The label's rect is 400 x 100 screen px centred at (270, 180).
    int inside = 0, outside = 0;
    for (int y = 100; y < 260; ++y)
        for (int x = 0; x < 540; ++x) {
            bool lit = At(shot, x, y).r > 0.5f;
            bool in = std::abs(x - 270) <= 200 && std::abs(y - 180) <= 50;
            inside += lit && in;
            outside += lit && !in;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    // Colour changes tint the cached text without re-rendering it; alpha fades it.
    label->color = Color(1, 1, 1, 0);
    eng.Tick(1.0 / 60);
    shot = renderer->ReadScreen();
    for (int x = 70; x < 470; ++x) ASSERT_FALSE(At(shot, x, 180).r > 0.5f) << x;
}

TEST_F(UiTest, ButtonClicksByScriptAndByTapOnlyWhenInteractable) {
    auto* img = Element("OnClickStart", {0, 0}, {300, 200});
    auto* button = img->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Pressable* p = button;
    ASSERT_TRUE(p->CanPress());
    p->Press();
    EXPECT_EQ(clicks, 1);
    Tap({270, 480});
    EXPECT_EQ(clicks, 2);
    Tap({270, 480 + 80});  // outside: 200 reference px = 100 screen px high
    EXPECT_EQ(clicks, 2);
    // Press on it, release elsewhere: no click.
    input->PointerDown(0, {270, 480});
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(button->pressed());
    input->PointerUp(0, {10, 10});
    eng.Tick(1.0 / 60);
    EXPECT_EQ(clicks, 2);
    button->interactable = false;
    EXPECT_FALSE(p->CanPress());
    p->Press();
    Tap({270, 480});
    EXPECT_EQ(clicks, 2);
    button->interactable = true;
    img->gameObject().SetActive(false);
    EXPECT_FALSE(p->CanPress());
}

TEST_F(UiTest, UiTakesPressesBeforeTheWorld) {
    auto* img = Element("Panel", {0, 0}, {200, 200});
    auto* noRay = Element("Decor", {0, 400}, {200, 200});
    noRay->raycastTarget = false;
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(EventSystem::IsPointerOverUI({270, 480}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270, 480 + 60}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270, 680})) << "not a raycast target";
    // Children outside a rect mask are not hit; inside they are.
    img->gameObject().AddComponent<Mask>()->alphaMask = false;
    Element("Child", {150, 0}, {200, 100}, &img->gameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverUI({270 + 45, 480}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270 + 70, 480}));
    img->gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270, 480}));
    canvas->SetEnabled(false);
    img->gameObject().SetActive(true);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270, 480}));
}

TEST_F(UiTest, DropdownSelectionRaisesTheEventOnce) {
    auto* bg = Element("ageDropdown", {0, 0}, {400, 100});
    auto* dd = bg->gameObject().AddComponent<Dropdown>();
    auto* caption = Element<Text>("Label", {}, {400, 100}, &bg->gameObject());
    dd->captionText = caption;
    dd->options = {"Under 13", "13 - 17", "18 or over"};
    std::vector<int> seen;
    dd->onValueChanged.Subscribe([&](int i) { seen.push_back(i); });
    eng.Tick(1.0 / 60);
    EXPECT_EQ(caption->text, "Under 13");
    OptionList* ol = dd;
    EXPECT_EQ(ol->optionCount(), 3);
    ol->SelectOption(2);
    ol->SelectOption(2);
    ol->SelectOption(7);  // ignored
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(caption->text, "18 or over");
    // A tap opens the list below it; a tap on the second row selects option 1.
    Tap({270, 480});
    ASSERT_TRUE(dd->expanded());
    Tap({270, 480 - 25 - 50 - 25});
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(dd->selectedIndex(), 1);
    eng.Tick(1.0 / 60);
    EXPECT_EQ(eng.Find("Dropdown List"), nullptr);
    // A press elsewhere closes an open list without a change.
    Tap({270, 480});
    ASSERT_TRUE(dd->expanded());
    Tap({270, 900});
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UiTest, AlphaMaskCutsChildrenToTheShape) {
    // A round mask: opaque inside the inscribed circle, transparent outside.
    Bitmap disc(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x + 0.5 - 32, y + 0.5 - 32) < 32) disc.At(x, y)[3] = 255;
    auto* frame = Element("Frame", {0, 0}, {400, 400});
    frame->sprite = Sprite::Create(Texture::FromBitmap(disc), 100);
    frame->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    auto* photo = Element("Photo", {0, 0}, {600, 600}, &frame->gameObject());
    photo->color = Color::red();
    eng.Tick(1.0 / 60);
    Bitmap shot = renderer->ReadScreen();
    EXPECT_TRUE(Near(At(shot, 270, 480), Color::red()));
    EXPECT_TRUE(Near(At(shot, 270 + 95, 480), Color::red())) << "inside the circle's edge";
    EXPECT_TRUE(Near(At(shot, 270 + 95, 480 + 95), Color::black())) << "square corner cut";
    EXPECT_TRUE(Near(At(shot, 270 + 120, 480), Color::black())) << "photo beyond the frame";
}

TEST_F(UiTest, ScrollRectDragsItsContentWithinTheEdges) {
    auto* view = Element("Row", {0, 0}, {400, 200});
    auto* sr = view->gameObject().AddComponent<ScrollRect>();
    view->gameObject().AddComponent<Mask>()->alphaMask = false;
    auto* content = Element("Content", {0, 0}, {1200, 200}, &view->gameObject());
    auto& crt = content->rectTransform();
    crt.anchorMin = crt.anchorMax = crt.pivot = {0, 0.5f};
    sr->content = &crt;
    auto* item = Element("Item", {100, 0}, {100, 100}, &content->gameObject());
    auto* b = item->gameObject().AddComponent<Button>();
    int clicks = 0;
    b->onClick.Subscribe([&] { ++clicks; });
    eng.Tick(1.0 / 60);
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0, 1e-4);
    // Drag left by 100 screen px (200 canvas units), starting on the button: no click.
    Vec2 p{270 - 100 + 100 / 2 + 25, 480};
    input->PointerDown(0, p);
    eng.Tick(1.0 / 60);
    for (int i = 1; i <= 4; ++i) {
        input->PointerMove(0, p - Vec2{25.0f * i, 0});
        eng.Tick(1.0 / 60);
    }
    input->PointerUp(0, p - Vec2{100, 0});
    eng.Tick(1.0 / 60);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(crt.anchoredPosition.x, -200, 1e-3);
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0.25f, 1e-3);
    sr->ScrollBy({-5000, 0});
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 1, 1e-3);
    sr->ScrollBy({5000, 0});
    EXPECT_NEAR(crt.anchoredPosition.x, 0, 1e-3);
}

}  // namespace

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
    // Presses pointer 0 at `from`, moves it to `to` in `steps` frames and releases it there.
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        input->PointerDown(0, from);
        eng.Tick(1.0 / 60);
        for (int i = 1; i <= steps; ++i) {
            input->PointerMove(0, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
            eng.Tick(1.0 / 60);
        }
        input->PointerUp(0, to);
        eng.Tick(1.0 / 60);
    }
    // Screen bounds (pixels) of a UI element: x, y of the bottom-left corner, width, height.
    static Rect ScreenRect(GameObject* go) {
        Vec3 c[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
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

TEST_F(UiTest, FittingTheReferenceInsideKeepsTheWholeLayoutOnAnyScreen) {
    struct Case {
        int w, h;
        float scale;  // screen pixels per canvas unit
    };
    // 1080 x 1920 reference: a taller phone matches its width, a wider screen its height.
    const Case cases[] = {
        {540, 960, 0.5f}, {1080, 2340, 1.0f}, {720, 1280, 2.0f / 3}, {1280, 720, 0.375f},
        {1536, 2048, 2048.0f / 1920},
    };
    canvas->fitReferenceInside = true;
    canvas->matchWidthOrHeight = 0.5f;  // not used
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        canvas->Layout(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
        const Vec2 units = canvas->GetComponent<RectTransform>()->sizeDelta;
        EXPECT_GE(units.x, 1080 - 0.01f);
        EXPECT_GE(units.y, 1920 - 0.01f);
    }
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

// The age gate's list: a prompt, then the ages 1 to 140, in rows of 70 canvas units (35 px).
class LongDropdownTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* bg = Element("ageDropdown", {0, 0}, {520, 150});
        dd = bg->gameObject().AddComponent<Dropdown>();
        dd->itemHeight = 70;
        dd->options = {"Choose your age"};
        for (int age = 1; age <= 140; ++age) dd->options.push_back(std::to_string(age));
        dd->onValueChanged.Subscribe([this](int i) { seen.push_back(i); });
        eng.Tick(1.0 / 60);
    }
    void Open() {
        Tap({270, 480});
        ASSERT_TRUE(dd->expanded());
    }
    // Whether option i's whole row lies inside the open list's viewport.
    bool RowShown(int i) const {
        GameObject* row = dd->item(i);
        if (!row || !dd->list()) return false;
        Rect v = ScreenRect(dd->list()), r = ScreenRect(row);
        return r.y >= v.y - 0.01f && r.y + r.height <= v.y + v.height + 0.01f;
    }
    Vec2 RowCentre(int i) const {
        Rect r = ScreenRect(dd->item(i));
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    Dropdown* dd = nullptr;
    std::vector<int> seen;
};

TEST_F(LongDropdownTest, OpensBoundedOnScreenAndClippedToItsRows) {
    Open();
    Rect v = ScreenRect(dd->list());
    EXPECT_NEAR(v.height, 8 * 35, 0.01) << "eight rows";
    EXPECT_NEAR(v.y + v.height, 480 - 37.5f, 0.01) << "hangs from the control's bottom";
    EXPECT_TRUE(RowShown(0));
    EXPECT_TRUE(RowShown(7));
    EXPECT_FALSE(RowShown(8));
    // Rows past the viewport neither draw nor take presses: below the list is the backdrop.
    eng.Tick(1.0 / 60);
    Bitmap shot = renderer->ReadScreen();
    EXPECT_TRUE(Near(At(shot, 270, static_cast<int>(v.y) + 10), Color::white()));
    EXPECT_TRUE(Near(At(shot, 270, static_cast<int>(v.y) - 10), Color::black()));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270, v.y - 10}));
    Tap({270, v.y - 10});
    EXPECT_FALSE(dd->expanded()) << "a press below the list is a press elsewhere";
    EXPECT_TRUE(seen.empty());
}

TEST_F(LongDropdownTest, RowCountFollowsTheRoomBelowOrAbove) {
    struct Case {
        float y;      // the control's centre, canvas units from the centre (canvas 1920 high)
        int maxRows;  // maxVisibleRows
        bool above;   // opens upwards
        int rows;
    };
    // Centred: 885 units (12 rows) below, 885 above. Low: 110 units (1 row) below, 1660 above.
    for (Case c : {Case{0, 8, false, 8}, Case{0, 30, false, 12}, Case{-775, 8, true, 8},
                   Case{-775, 200, true, 23}}) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " max " << c.maxRows);
        dd->Hide();
        dd->GetComponent<RectTransform>()->anchoredPosition = {0, c.y};
        dd->maxVisibleRows = c.maxRows;
        eng.Tick(1.0 / 60);
        dd->Show();
        ASSERT_TRUE(dd->expanded());
        eng.Tick(1.0 / 60);
        Rect v = ScreenRect(dd->list());
        Rect self = ScreenRect(&dd->gameObject());
        EXPECT_NEAR(v.height, c.rows * 35, 0.01);
        EXPECT_NEAR(c.above ? v.y : v.y + v.height, c.above ? self.y + self.height : self.y, 0.01);
        EXPECT_GE(v.y, -0.01);
        EXPECT_LE(v.y + v.height, 960.01);
    }
}

TEST_F(LongDropdownTest, DraggingScrollsWithoutSelectingAndATapSelects) {
    Open();
    const Rect v = ScreenRect(dd->list());
    const Vec2 mid{270, v.y + v.height / 2};
    // Drag the list up, 250 px at a time; every drag ends over some row, none selects it.
    while (!RowShown(100)) {
        const float before = ScreenRect(dd->item(0)).y;
        Drag(mid - Vec2{0, 125}, mid + Vec2{0, 125});
        ASSERT_TRUE(dd->expanded()) << "a drag keeps the list open";
        ASSERT_NEAR(ScreenRect(dd->item(0)).y - before, 250, 0.01) << "content follows the drag";
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(dd->value(), 0);
    // A tap with a few pixels of jitter still selects.
    Vec2 p = RowCentre(100);
    input->PointerDown(0, p);
    eng.Tick(1.0 / 60);
    input->PointerMove(0, p + Vec2{3, 4});
    eng.Tick(1.0 / 60);
    input->PointerUp(0, p + Vec2{3, 4});
    eng.Tick(1.0 / 60);
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(dd->value(), 100);
    EXPECT_EQ(seen, std::vector<int>{100});
    // Dragging past the end stops at the last row.
    Open();
    for (int i = 0; i < 8; ++i) Drag(mid - Vec2{0, 125}, mid + Vec2{0, 125}, 2);
    EXPECT_TRUE(RowShown(140));
    EXPECT_NEAR(ScreenRect(dd->item(140)).y, v.y, 0.01);
}

TEST_F(LongDropdownTest, TheWheelScrollsTheListUnderTheMouse) {
    Open();
    const Rect v = ScreenRect(dd->list());
    input->MouseMoved({270, 900});  // away from the list: nothing moves
    input->Scroll(-50);
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(RowShown(0));
    input->MouseMoved({270, v.y + v.height / 2});
    input->Scroll(-50);  // towards the user: further down the list (two rows a step)
    eng.Tick(1.0 / 60);
    ASSERT_TRUE(RowShown(100));
    input->Scroll(1);
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(RowShown(98));
    EXPECT_FALSE(RowShown(106));
    Tap(RowCentre(100));
    EXPECT_EQ(seen, std::vector<int>{100});
}

TEST_F(LongDropdownTest, TheOpenListKeepsTheSelectionInView) {
    dd->SetValueWithoutNotify(120);
    Open();
    EXPECT_TRUE(RowShown(120));
    // Opens with the selection in the middle, on whole rows.
    EXPECT_TRUE(RowShown(117));
    EXPECT_TRUE(RowShown(124));
    EXPECT_FALSE(RowShown(116));
    EXPECT_TRUE(Near(dd->item(120)->GetComponent<Image>()->color, Color::Hex(0xD0E4FF)));
    dd->SetValueWithoutNotify(3);
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(RowShown(3));
    EXPECT_TRUE(Near(dd->item(3)->GetComponent<Image>()->color, Color::Hex(0xD0E4FF)));
    EXPECT_TRUE(Near(dd->item(120)->GetComponent<Image>()->color, Color::white()));
    // At the end of the list the last rows fill the view.
    dd->Hide();
    dd->SetValueWithoutNotify(140);
    Open();
    EXPECT_NEAR(ScreenRect(dd->item(140)).y, ScreenRect(dd->list()).y, 0.01);
    // A script's selection closes the list and raises the event once.
    OptionList* ol = dd;
    ol->SelectOption(100);
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(seen, std::vector<int>{100});
}

TEST_F(UiTest, ScrollRectTakesTheWheelOnlyWhenTopmostUnderTheMouse) {
    // A vertical list view in the upper half, with a panel in front of its lower part.
    auto* view = Element("List", {0, 400}, {400, 400});
    auto* sr = view->gameObject().AddComponent<ScrollRect>();
    sr->horizontal = false;
    sr->vertical = true;
    view->gameObject().AddComponent<Mask>()->alphaMask = false;
    auto* content = Element("Content", {0, 0}, {400, 2000}, &view->gameObject());
    auto& crt = content->rectTransform();
    crt.anchorMin = crt.anchorMax = crt.pivot = {0.5f, 1};
    sr->content = &crt;
    Element("Cover", {0, 300}, {400, 200});
    eng.Tick(1.0 / 60);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4);
    const Vec2 open{270, 480 + 200 + 75}, covered{270, 480 + 200 - 75};
    struct Case {
        Vec2 mouse;
        float steps, wantY;  // content offset after the step (canvas units, from 0)
    };
    for (Case c : {Case{open, -1, 100}, Case{covered, -1, 0}, Case{{270, 100}, -1, 0},
                   Case{open, 1, 0}, Case{open, -100, 1600}}) {
        SCOPED_TRACE(testing::Message() << c.mouse.y << " " << c.steps);
        crt.anchoredPosition = {};
        input->MouseMoved(c.mouse);
        input->Scroll(c.steps);
        eng.Tick(1.0 / 60);
        EXPECT_NEAR(crt.anchoredPosition.y, c.wantY, 1e-3);
    }
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4);
    sr->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(crt.anchoredPosition.y, 800, 1e-3);
    // A sideways view takes the wheel sideways: towards the user shows more on the right.
    sr->horizontal = true;
    sr->vertical = false;
    crt.sizeDelta = {1000, 400};
    crt.anchoredPosition = {};
    eng.Tick(1.0 / 60);
    input->MouseMoved(open);
    input->Scroll(-1);
    eng.Tick(1.0 / 60);
    EXPECT_NEAR(crt.anchoredPosition.x, -100, 1e-3);
}

}  // namespace

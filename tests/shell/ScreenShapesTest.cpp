// Phones come in many shapes: the app played headless on tall and common screens fills the
// screen it is given, keeps every home button on it and frames the face where it cuts it.
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "engine/render/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/AppHarness.h"

namespace fs = std::filesystem;
using engine::Vec3;

namespace {

struct Shape {
    int w, h;
    // For 1080x2340 this is 1170 - 540 = 630, leaving 630 pixels below the square and 630 above
    // it. The shape must be upright, or the value turns negative.
    int cutY;  // H/2 - W/2: the full-width square in the middle
};

class ScreenShapesTest : public ::testing::TestWithParam<Shape> {};

// Every active button of the scene lies whole on the screen.
void ExpectButtonsOnScreen(engine::Engine& eng, int w, int h, const std::string& where) {
    // Counts the buttons, since a scene without any would otherwise pass by never entering the
    // loop.
    int seen = 0;
    for (engine::Button* b : eng.FindObjectsOfType<engine::Button>()) {
        // Corner 0 is the lower left and corner 2 the upper right, so these two bound the button.
        // Half a pixel of slack allows for rounding in the layout.
        Vec3 c[4];
        b->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        ++seen;
        EXPECT_GE(c[0].x, -0.5f) << where << " " << b->name();
        EXPECT_GE(c[0].y, -0.5f) << where << " " << b->name();
        EXPECT_LE(c[2].x, w + 0.5f) << where << " " << b->name();
        EXPECT_LE(c[2].y, h + 0.5f) << where << " " << b->name();
    }
    EXPECT_GT(seen, 0) << where;
}

// One continuous run through the app: each script starts on the screen where the one before it
// stopped, so the steps can't be reordered.
TEST_P(ScreenShapesTest, TheAppFillsTheScreenAndFramesTheFaceWhereItCutsIt) {
    const Shape s = GetParam();
    // Named after the shape, so that two shapes never write into the same folder.
    const fs::path dir = mugloo_test::TempRoot() /
                         ("mugloo-shape-" + std::to_string(s.w) + "x" + std::to_string(s.h));
    mugloo_test::AppHarness app(dir, s.w, s.h);
    const std::string d = dir.string();
    const std::string photo = d + "/photo.png";
    // One flat colour is enough, as only positions and sizes are checked, not what the picture
    // shows.
    ASSERT_TRUE(engine::Bitmap(300, 400, engine::Color(0.3f, 0.7f, 0.4f)).SavePng(photo));
    // 21 is the lowest age that brings up the consent question, and the run reaches the home scene
    // only after it is answered.
    ASSERT_TRUE(app.Play("frames 3\nselect ageDropdown 21\nframes 3\npress gdprClickYes\nwait 1\n"
                         "shot " + d + "/home.png\n"));
    EXPECT_EQ(app.eng->activeSceneName(), "HomeScene");
    ExpectButtonsOnScreen(*app.eng, s.w, s.h, "home");
    ASSERT_TRUE(app.Play("press ClickOpenGameSelectPanel\nframes 2\n"));
    ExpectButtonsOnScreen(*app.eng, s.w, s.h, "game list");
    // The picture is named before GalleryButton is pressed, so that the press has one to deliver.
    ASSERT_TRUE(app.Play("press ClickCloseGameSelectPanel\npress ClickCreateCharacter\nframes 3\n"
                         "pick " + photo + "\npress GalleryButton\nwait 0.5\n"
                         "shot " + d + "/framing.png\n"));
    ExpectButtonsOnScreen(*app.eng, s.w, s.h, "framing");

    // The outline the player fits the face into is the square that is cut.
    engine::GameObject* outline = app.eng->Find("AdjustControls/FaceOutline");
    ASSERT_NE(outline, nullptr);
    Vec3 c[4];
    outline->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    // On 1080x2340 the outline runs from (0, 630) to (1080, 1710): full width, and as high as it
    // is wide.
    EXPECT_NEAR(c[0].x, 0, 0.5f);
    EXPECT_NEAR(c[0].y, s.cutY, 0.5f);
    EXPECT_NEAR(c[2].x - c[0].x, s.w, 0.5f);
    EXPECT_NEAR(c[2].y - c[0].y, s.w, 0.5f);
    ASSERT_TRUE(app.Play("press TakePhoto_Clicked\nframes 3\n"));
    // The log tells which pixels were really cut, here "0:630" and "1080:1080", which ties the
    // drawn outline to the cut itself.
    EXPECT_TRUE(engine::Debug::Contains("startxy: 0:" + std::to_string(s.cutY) + " width/height: " +
                                        std::to_string(s.w) + ":" + std::to_string(s.w)));
    EXPECT_EQ(app.eng->activeSceneName(), "PlayersScene");

    for (const char* shot : {"/home.png", "/framing.png"}) {
        auto png = engine::Bitmap::Load(d + shot);
        ASSERT_TRUE(png) << shot;
        EXPECT_EQ(png->width, s.w) << shot;
        EXPECT_EQ(png->height, s.h) << shot;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapesTest,
                         ::testing::Values(Shape{1080, 2340, 630}, Shape{720, 1280, 280},
                                           Shape{540, 960, 210}),
                         [](const auto& info) {
                             // Names each case by its size, such as "1080x2340". Test names may
                             // hold only letters, digits and underscores and must differ from each
                             // other.
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace

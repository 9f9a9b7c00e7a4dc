// What the player sees stays clear of what is next to it: labels against pictures and
// buttons on the screens where they once overlapped.
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include "engine/services/AdsInterstitial.h"
#include "engine/services/CameraDevices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/AppHarness.h"

namespace fs = std::filesystem;
using engine::Rect;
using engine::Vec3;

namespace {

class LayoutTest : public ::testing::Test {
  protected:
    // Starts the app in a folder named after the running test and answers the age and consent
    // questions, so a test can load its own screen straight away. The 21 is the index of a list
    // entry, not an age.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = mugloo_test::TempRoot() / (std::string("mugloo-layout-") + info->name());
        app = std::make_unique<mugloo_test::AppHarness>(dir);
        photo = (dir / "photo.png").string();
        ASSERT_TRUE(engine::Bitmap(300, 400, engine::Color(0.3f, 0.7f, 0.4f)).SavePng(photo));
        ASSERT_TRUE(app->Play("frames 3\nselect ageDropdown 21\nframes 3\npress gdprClickYes\n"
                              "wait 1\n"));
    }
    // The harness is destroyed before its folder is deleted, so the app is gone by the time its
    // files go.
    void TearDown() override {
        app.reset();
        fs::remove_all(dir);
    }
    void MakeCharacter() {
        // The picture has to be queued with pick before GalleryButton is pressed, because the
        // press is what takes the queued answer. A failed ASSERT here only leaves this helper; the
        // calling test carries on.
        ASSERT_TRUE(app->Play("load CreateCharacterScene\npick " + photo +
                              "\npress GalleryButton\nwait 0.5\npress TakePhoto_Clicked\n"
                              "frames 3\n"));
    }
    // Screen rectangle (pixels from the bottom left) of the active object at `path`.
    Rect ScreenRect(const std::string& path) {
        // Find passes over inactive objects, so a hidden label is reported here as missing. The
        // empty rectangle returned then lets the remaining checks still run.
        engine::GameObject* o = app->eng->Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        Vec3 c[4];
        o->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Corner 0 is the bottom left and corner 2 the one opposite. Corners (10, 20) and (110,
        // 60) give x 10, y 20, width 100, height 40.
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    // Pixels between two rectangles (negative when they overlap).
    static float Gap(const Rect& a, const Rect& b) {
        // On each axis the larger of the two differences is the free space, or a negative overlap.
        // With a spanning x 0 to 100 and b spanning 104 to 150 at the same height, dx is max(4,
        // -150) = 4 and dy is negative, so the gap is 4. One clear axis is enough, and for a
        // diagonal pair the larger axis distance counts, not the straight line.
        const float dx = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
        const float dy = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
        return std::max(dx, dy);
    }
    struct Pair {
        const char* a;
        const char* b;
        float minGap;  // screen pixels at 540 x 960
    };
    // Uses EXPECT, so one pair that is too close does not hide the results of the pairs after it.
    void ExpectApart(const std::vector<Pair>& pairs) {
        for (const Pair& p : pairs)
            EXPECT_GE(Gap(ScreenRect(p.a), ScreenRect(p.b)), p.minGap) << p.a << " / " << p.b;
    }

    fs::path dir;
    std::string photo;
    // Held by pointer so that TearDown can destroy the app at a chosen moment, ahead of the
    // folder.
    std::unique_ptr<mugloo_test::AppHarness> app;
};

TEST_F(LayoutTest, TheDefaultLabelSitsClearOfTheFaceAndTheStar) {
    MakeCharacter();
    ASSERT_TRUE(app->Play("press ClickSetPlayerButton\nframes 2\n"));
    ExpectApart({{"DefaultLabel", "Face", 4}, {"DefaultLabel", "Star", 4}});
}

TEST_F(LayoutTest, TheLimitScreenShowsNoCaptionsOfHiddenButtons) {
    // Five characters fill the list, and the creation screen is loaded again afterwards so that it
    // comes up in its limit state.
    for (int i = 0; i < 5; ++i) MakeCharacter();
    ASSERT_TRUE(app->Play("load CreateCharacterScene\nframes 2\n"));
    for (const char* caption : {"CameraButton/Caption", "GalleryButton/Caption"}) {
        // Find would return null both for a hidden caption and for a renamed one. Looking among
        // inactive objects too keeps a wrong path from passing as a hidden caption.
        engine::GameObject* o = app->eng->FindIncludingInactive(std::string("SelectCanvas/") +
                                                                caption);
        ASSERT_NE(o, nullptr) << caption;
        // activeInHierarchy is also false when only the parent button is switched off, which is
        // enough to keep the caption from being drawn.
        EXPECT_FALSE(o->activeInHierarchy()) << caption;
    }
    EXPECT_NE(app->eng->Find("HomeButton"), nullptr);
}

TEST_F(LayoutTest, TheAdvertsTaglineKeepsClearOfItsButton) {
    engine::AdsInterstitial ad("layout-test");
    ad.LoadAd({});
    // Loading advances with the app's frames, so they are run by hand. The cap of 300 turns an
    // advert that never loads into a failed assertion instead of an endless loop.
    for (int i = 0; i < 300 && !ad.IsLoaded(); ++i) app->eng->RunFrames(1);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    app->eng->RunFrames(2);
    // Every house advert: its tagline may take two lines of its box.
    ExpectApart({{"AdTagline", "AdPlayNow", 10}, {"AdTitle", "AdTagline", 2},
                 {"AdPlayNow", "AdStoreLink", 2}});
}

TEST_F(LayoutTest, ChefsResultsTitleIsNotCoveredByThePanelsStars) {
    ASSERT_TRUE(app->Play("load GameSceneChef\nframes 2\n"));
    engine::GameObject* over = app->eng->FindIncludingInactive("ResultCanvas/GameOverObject");
    ASSERT_NE(over, nullptr);
    // Switches the results panel on directly instead of playing a round to its end; the next frame
    // lets it be laid out and drawn before the screen is read.
    over->SetActive(true);
    app->eng->RunFrames(1);
    engine::GameObject* titleObj = app->eng->Find("ResultTitle");
    ASSERT_NE(titleObj, nullptr);
    auto* title = titleObj->GetComponent<engine::Text>();
    ASSERT_EQ(title->text, "Time's up!");
    // The drawn text: the span of its white pixels across the label's box.
    const Rect box = ScreenRect("ResultTitle");
    const engine::Bitmap shot = engine::Renderer::Current()->ReadScreen();
    // Bitmap rows count from the top while ScreenRect counts from the bottom, so y is flipped: in
    // a shot 960 high, y 0 reads row 959.
    auto at = [&](int x, int y) { return shot.GetPixel(x, shot.height - 1 - y); };
    // The start values are crossed on purpose. If no white pixel is found, left stays at the width
    // and right at -1, and the left < right assertion below fails instead of an empty span
    // passing.
    int left = shot.width, right = -1;
    for (int y = static_cast<int>(box.y); y < box.y + box.height; ++y)
        for (int x = static_cast<int>(box.x); x < box.x + box.width; ++x) {
            const engine::Color c = at(x, y);
            if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_LT(left, right) << "the title is drawn";
    int yellow = 0;
    // Only the columns between the first and last white pixel are searched. The label's box may be
    // wider than its text, and a star beside the words is allowed.
    for (int y = static_cast<int>(box.y); y < box.y + box.height; ++y)
        for (int x = left; x <= right; ++x) {
            const engine::Color c = at(x, y);
            // FFD43B is about 1.00, 0.83, 0.23 in these units, inside the three ranges. White
            // fails the green and blue limits, so the letters themselves are not counted.
            yellow += c.r > 0.9f && c.g > 0.75f && c.g < 0.9f && c.b < 0.35f;  // the stars' FFD43B
        }
    EXPECT_EQ(yellow, 0) << "star pixels inside the title";
}

// The controls of a face screen, as laid out at w x h: on the screen, clear of the oval (the
// square of the shorter side, centred across) and of each other.
void ExpectClearOfTheOval(mugloo_test::AppHarness& app, int w, int h,
                          const std::vector<std::string>& controls) {
    auto rectOf = [&](const std::string& name) {
        engine::GameObject* o = app.eng->Find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return Rect{};
        Vec3 c[4];
        o->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    const Rect oval = rectOf("FaceOutline");
    // At 1280 x 720 the square is 720 wide and centred on x 640, which leaves 280 pixels on either
    // side for controls.
    const float side = static_cast<float>(std::min(w, h));
    EXPECT_NEAR(oval.width, side, 1) << at;
    EXPECT_NEAR(oval.height, side, 1) << at;
    EXPECT_NEAR(oval.x + oval.width / 2, w / 2.0f, 1) << at;
    // The drawn ellipse (face_outline.svg: radii 220 and 240 of 250, its stroke out to 228 and
    // 248).
    auto inOval = [&](float x, float y) {
        // Offsets from the centre are divided by the ellipse's half axes, so a sum of squares up
        // to 1 means inside or on the edge. For a 720 pixel square the half axes are 328.32 across
        // and 357.12 up.
        const float dx = (x - (oval.x + oval.width / 2)) / (oval.width / 2 * 228 / 250);
        const float dy = (y - (oval.y + oval.height / 2)) / (oval.height / 2 * 248 / 250);
        return dx * dx + dy * dy <= 1;
    };
    std::vector<Rect> rects;
    for (const std::string& name : controls) {
        const Rect r = rectOf(name);
        rects.push_back(r);
        EXPECT_GE(r.x, 0) << name << " at " << at;
        EXPECT_GE(r.y, 0) << name << " at " << at;
        EXPECT_LE(r.x + r.width, w + 0.5f) << name << " at " << at;
        EXPECT_LE(r.y + r.height, h + 0.5f) << name << " at " << at;
        bool clear = true;
        // Tests a grid of 17 x 17 points, edges included, so a control 320 pixels wide is sampled
        // every 20. The results are gathered in one flag to give a single failure per control.
        for (int i = 0; i <= 16; ++i)
            for (int j = 0; j <= 16; ++j)
                clear = clear && !inOval(r.x + r.width * i / 16, r.y + r.height * j / 16);
        EXPECT_TRUE(clear) << name << " over the oval at " << at;
    }
    // Starting j after i compares each pair once and no control with itself. Rectangles that
    // merely share an edge count as apart.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect &a = rects[i], &b = rects[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << controls[i] << " / " << controls[j] << " at " << at;
        }
}

const char* const kConsent = "frames 3\nselect ageDropdown 21\nframes 3\npress gdprClickYes\nwait 1\n";

// The framing screen on screens of every shape (the oval centred up and down too).
TEST(FramingLayoutTest, TheControlsStayClearOfTheOvalOnEveryShape) {
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{1080, 1920}, Size{540, 960}, Size{1536, 2048}, Size{1280, 720},
                          Size{1920, 1080}}) {
        const fs::path dir = mugloo_test::TempRoot() / "mugloo-framing-layout";
        // The same folder serves every size, so it is emptied first; otherwise answers and
        // characters saved at the previous size would still be there when the script runs.
        fs::remove_all(dir);
        {
            // The harness lives in its own block so that it is destroyed before the folder is
            // removed below.
            mugloo_test::AppHarness app(dir, sz.w, sz.h);
            const std::string photo = (dir / "photo.png").string();
            ASSERT_TRUE(engine::Bitmap(300, 400, engine::Color(0.3f, 0.7f, 0.4f)).SavePng(photo));
            ASSERT_TRUE(app.Play(std::string(kConsent) + "load CreateCharacterScene\npick " +
                                 photo + "\npress GalleryButton\nwait 0.5\n"));
            ExpectClearOfTheOval(app, sz.w, sz.h,
                                 {"AdjustControls/Title", "AdjustControls/Hint", "BackToSelect",
                                  "TakePhoto_Clicked"});
            const Rect oval = [&] {
                Vec3 c[4];
                app.eng->Find("FaceOutline")->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
                return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
            }();
            // The vertical centre is checked here and not in ExpectClearOfTheOval, which the
            // camera screen shares and which tests the oval's centre across only.
            EXPECT_NEAR(oval.y + oval.height / 2, sz.h / 2.0f, 1) << sz.w << "x" << sz.h;
        }
        fs::remove_all(dir);
    }
}

// The camera screen, camera running, in a window wider than tall: its three buttons too.
TEST(FramingLayoutTest, TheCameraScreensControlsStayClearOfTheOvalInAWideWindow) {
    const fs::path dir = mugloo_test::TempRoot() / "mugloo-camera-layout";
    fs::remove_all(dir);
    // The synthetic camera is added before the app starts, so the camera screen has a device to
    // run. It is static state that outlives the harness and has to be cleared at the end for later
    // tests.
    engine::CameraDevices::AddSynthetic({});
    {
        mugloo_test::AppHarness app(dir, 1280, 720);
        ASSERT_TRUE(app.Play(std::string(kConsent) + "load CameraCaptureScene\nframes 3\n"
                             "press startStopCamera_Clicked\nframes 3\n"));
        ExpectClearOfTheOval(app, 1280, 720,
                             {"CameraControls/Title", "CameraControls/Hint", "CloseButtonClicked",
                              "startStopCamera_Clicked", "swapCamera_Clicked",
                              "takePhoto_Clicked"});
    }
    engine::CameraDevices::ClearSynthetic();
    fs::remove_all(dir);
}

}  // namespace

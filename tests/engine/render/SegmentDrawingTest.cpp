// Segment batches drawn into the headless screen: antialiased bands that cover their area,
// stay inside the screen whatever their positions, and leave nothing behind when they move.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace segment_test {

using namespace engine;

// 540 x 960 with a camera of size 5: 96 pixels a unit, the origin at the centre.
class SegmentDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* cam = NewObject("Main Camera")->AddComponent<Camera>();
        cam->transform().SetPosition({0, 0, -10});
        cam->backgroundColor = Color::black();
        lines = NewObject("Lines")->AddComponent<LineBatch>();
        lines->color = Color::white();
    }
    // The red channel summed over the screen, in whole pixels.
    double Ink() {
        r->Render();
        const Bitmap shot = r->ReadScreen();
        double sum = 0;
        for (size_t i = 0; i < shot.rgba.size(); i += 4) sum += shot.rgba[i];
        return sum / 255;
    }
    Engine eng;
    std::unique_ptr<Renderer> r = Renderer::CreateHeadless(540, 960);
    LineBatch* lines = nullptr;
};

TEST_F(SegmentDrawingTest, ABandCoversItsLengthTimesItsWidth) {
    const float lengthPx = 150;
    for (float widthPx : {1.0f, 2.9f, 9.6f})
        for (float degrees : {0.0f, 17.0f, 45.0f, 60.0f, 90.0f, 137.0f, 200.0f}) {
            SCOPED_TRACE(testing::Message() << widthPx << " px at " << degrees);
            const float a = degrees * 3.14159265f / 180;
            const Vec3 d{std::cos(a) * lengthPx / 96 / 2, std::sin(a) * lengthPx / 96 / 2, 0};
            lines->width = widthPx / 96;
            lines->segments = {{Vec3{0.013f, 0.021f, 0} - d, Vec3{0.013f, 0.021f, 0} + d}};
            EXPECT_NEAR(Ink(), lengthPx * widthPx, lengthPx * widthPx * 0.02 + 2);
        }
}

TEST_F(SegmentDrawingTest, WildPositionsStayOnTheScreen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    lines->width = 0.05f;
    lines->segments = {{{-100, 0, 0}, {100, 0.5f, 0}},    // across and far beyond
                       {{0, -1e9f, 0}, {0, 1e9f, 0}},     // too far to tell: skipped
                       {{nan, 0, 0}, {1, 1, 0}},          // broken
                       {{1, 1, 0}, {1, 1, 0}},            // a point
                       {{2.7f, 4.9f, 0}, {3.5f, 6, 0}}};  // off a corner
    const double across = Ink();
    EXPECT_NEAR(across, 540 * 0.05 * 96, 540 * 0.05 * 96 * 0.05);
    lines->width = 1e5f;  // wider than the screen many times over
    lines->segments = {{{-1, 0, 0}, {1, 0, 0}}};
    EXPECT_NEAR(Ink(), 2 * 96 * 960, 2 * 96 * 960 * 0.01);
}

TEST_F(SegmentDrawingTest, AMovedBandLeavesNothingBehind) {
    lines->width = 0.12f;
    lines->color = Color(0.4f, 0.9f, 1, 0.7f);
    for (int i = 0; i < 12; ++i) {
        const float x = -2 + 0.37f * static_cast<float>(i);
        lines->segments.push_back({{x, -3, 0}, {x + 1.1f, -1.9f, 0}});  // 45°: the widest ends
    }
    r->Render();
    for (auto& s : lines->segments) s.a.x += 0.31f, s.b.y += 0.2f;
    r->Render();  // only the changed area is drawn again
    ASSERT_GT(r->framesDrawn(), 1);
    const Bitmap partial = r->ReadScreen();
    r->Invalidate();
    r->Render();  // the same frame drawn whole
    EXPECT_EQ(r->ReadScreen().rgba, partial.rgba);
}

}  // namespace segment_test

// The platform layer on the desktop: what the browser hands in (back, tilt, answers) runs on
// the frame loop, never inside the page's call; the browser-only services say they are absent.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/platform/Platform.h"

extern "C" {
void mugloo_web_back();
void mugloo_web_tilt(float x);
void mugloo_web_picked(int id, const char* path);
}

namespace platform_test {
using namespace engine;

class PlatformTest : public ::testing::Test {
  protected:
    void TearDown() override {
        platform::SetBackHandler({});
        platform::SetTiltHandler({});
        platform::DeliverPending();
    }
};

TEST_F(PlatformTest, BackRunsOnTheNextDeliveryOncePerPress) {
    int backs = 0;
    platform::SetBackHandler([&] { ++backs; });
    mugloo_web_back();
    mugloo_web_back();
    EXPECT_EQ(backs, 0) << "not inside the page's event";
    platform::DeliverPending();
    EXPECT_EQ(backs, 2);
    platform::DeliverPending();
    EXPECT_EQ(backs, 2) << "delivered once";
    platform::SetBackHandler({});
    mugloo_web_back();  // nobody listens: dropped, no crash
    platform::DeliverPending();
    EXPECT_EQ(backs, 2);
}

TEST_F(PlatformTest, TiltIsClampedToTheAxisRange) {
    std::vector<float> seen;
    platform::SetTiltHandler([&](float x) { seen.push_back(x); });
    for (float x : {-3.0f, -0.25f, 0.0f, 0.5f, 7.0f}) mugloo_web_tilt(x);
    EXPECT_EQ(seen, (std::vector<float>{-1.0f, -0.25f, 0.0f, 0.5f, 1.0f}));
}

TEST_F(PlatformTest, BrowserServicesAreAbsentOnTheDesktop) {
    bool called = false;
    EXPECT_FALSE(platform::PickImage("image/*", [&](std::optional<std::string>) { called = true; }));
    EXPECT_FALSE(platform::ShareFile("/tmp/x.gif", "s", "t", [&](bool, std::string) { called = true; }));
    // An answer for a request that was never made is ignored.
    mugloo_web_picked(12345, "/picked/a.png");
    platform::DeliverPending();
    EXPECT_FALSE(called);
    platform::FilesChanged();  // nothing to copy anywhere: no effect, no crash
}

TEST_F(PlatformTest, StartThreadRunsTheWorkOnAnotherThread) {
    std::thread::id ran;
    std::thread t = platform::StartThread([&] { ran = std::this_thread::get_id(); });
    ASSERT_TRUE(t.joinable());
    t.join();
    EXPECT_NE(ran, std::this_thread::get_id());
}

}  // namespace platform_test

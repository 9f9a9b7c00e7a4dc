// The toast: a message shown over whatever scene is on screen, fading out by itself.
#include "shell/Toast.h"

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "tests/shell/ShellTestFixture.h"

using namespace engine;

namespace {

// Draws a plain white scene without a window, so that the toast's dark strip shows up in a single
// pixel. The engine owns the renderer; the pointer here is only borrowed.
class ToastTest : public mugloo_test::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        renderer = eng->AddSubsystem(Renderer::CreateHeadless(270, 480));
        eng->RegisterScene("White", [] {
            NewObject("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::white();
        });
        eng->LoadScene("White");
        // Carries out the load now, so that the frame after it already draws the white scene.
        eng->ProcessPendingSceneLoad();
        Frames(1);
    }
    // A pixel of the toast's strip, left of its text, low on the screen.
    Color StripPixel() {
        Bitmap shot = renderer->ReadScreen();
        // On 270x480 this gives column 135 - 110 = 25 and row 479 - 107 = 372. Multiplying comes
        // first because 440 / 1080 alone would be 0 in whole numbers.
        const int x = shot.width / 2 - shot.width * 440 / 1080;
        return shot.GetPixel(x, shot.height - 1 - shot.height * 430 / 1920);
    }
    std::string ShownText() {
        // A faded toast is inactive but still there, so inactive objects are searched too.
        GameObject* t = eng->FindIncludingInactive("Toast/ToastStrip/ToastText");
        return t ? t->GetComponent<Text>()->text : "<no toast text>";
    }
    Renderer* renderer = nullptr;
};

TEST_F(ToastTest, ShowsOverTheSceneLogsAndFadesAway) {
    EXPECT_EQ(shell::Toast::Find(), nullptr);
    EXPECT_EQ(StripPixel(), Color::white());
    shell::Toast* toast = shell::Toast::Show("Couldn't open that picture.");
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(Debug::Contains("Toast: Couldn't open that picture."));
    Frames(1);
    EXPECT_TRUE(toast->shown());
    EXPECT_EQ(ShownText(), "Couldn't open that picture.");
    const Color dark = StripPixel();
    EXPECT_LT(dark.r + dark.g + dark.b, 1.0f) << "the dark strip is drawn over the white scene";

    // Still fully there just before its time is up; gone after the fade.
    Frames(static_cast<int>(shell::Toast::kShownSeconds * 60) - 10);
    EXPECT_FLOAT_EQ(toast->opacity(), 1);
    // With the frames already run, this lands one frame past the middle of the fade, well away
    // from both of its ends.
    Frames(static_cast<int>(shell::Toast::kFadeSeconds * 60) / 2 + 10);
    EXPECT_GT(toast->opacity(), 0);
    EXPECT_LT(toast->opacity(), 1);
    Frames(static_cast<int>(shell::Toast::kFadeSeconds * 60));
    EXPECT_FALSE(toast->shown());
    // The toast is switched off rather than destroyed, so a later message can use it again.
    EXPECT_FALSE(toast->gameObject().activeSelf());
    EXPECT_EQ(StripPixel(), Color::white());
}

TEST_F(ToastTest, ANewMessageReplacesTheOldAndRestartsItsTime) {
    shell::Toast* first = shell::Toast::Show("first");
    Frames(static_cast<int>(shell::Toast::kShownSeconds * 60) + 10);  // fading
    shell::Toast* second = shell::Toast::Show("second");
    EXPECT_EQ(first, second) << "one toast at a time";
    // Counted from the second message. Without a fresh start the first one's time would have run
    // out long before, and the opacity would not be back at 1.
    Frames(static_cast<int>(shell::Toast::kShownSeconds * 60) - 10);
    EXPECT_FLOAT_EQ(second->opacity(), 1);
    EXPECT_EQ(ShownText(), "second");
}

TEST_F(ToastTest, OutlivesASceneLoadAndAPausedGame) {
    shell::Toast::Show("Your character was not saved.");
    eng->LoadScene("White");
    Frames(1);
    // Looked up again instead of keeping the pointer from Show(), so a toast lost with the old
    // scene would be found as null.
    shell::Toast* toast = shell::Toast::Find();
    ASSERT_NE(toast, nullptr) << "the message reaches the next scene";
    EXPECT_TRUE(toast->shown());
    // Paused games (time scale 0) still see it go.
    Time::SetTimeScale(0);
    // Both phases in full plus five frames to spare, which only pass for the toast if it ignores
    // the time scale.
    Frames(static_cast<int>((shell::Toast::kShownSeconds + shell::Toast::kFadeSeconds) * 60) + 5);
    // The time scale is global, so it is put back before the last check and does not stay at 0 for
    // later tests.
    Time::SetTimeScale(1);
    EXPECT_FALSE(toast->shown());
}

}  // namespace

/*
 * Checks at 60 frames per second that a speech bubble deactivates its own object, first by timer
 * and then on request.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/SpeechBubble.h"

namespace {

class SpeechBubbleTest : public mugloo_test::CharacterFixture {};

TEST_F(SpeechBubbleTest, HidesItselfAfterItsTimeOrWhenAsked) {
    auto* hint = eng->CreateObject("Hint");
    auto* bubble = hint->AddComponent<characters::SpeechBubble>();
    bubble->DeactivateTime = 2;
    Frames(110);  // 1.83 s
    EXPECT_TRUE(hint->activeSelf());
    // Now 125 frames, about 2.08 s, which is past the limit of 2.
    Frames(15);
    EXPECT_FALSE(hint->activeSelf());

    hint->SetActive(true);
    bubble->DeactivateMsgAfterSeconds(1);
    Frames(50);
    EXPECT_TRUE(hint->activeSelf());
    // 65 frames since the call, about 1.08 s.
    Frames(15);
    EXPECT_FALSE(hint->activeSelf());
    hint->SetActive(true);
    bubble->DeactivateMsg();
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace

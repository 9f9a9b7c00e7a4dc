// The title menu's info screen and the damage flash.
#include <gtest/gtest.h>

#include "InvadersFixture.h"
#include "engine/ui/Image.h"
#include "games/invaders/Extensions.h"
#include "games/invaders/InfoScreenToggle.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

class InvadersMenuTest : public mugloo_test::InvadersFixture {};

TEST_F(InvadersMenuTest, TheInfoButtonSwapsTheInfoScreenWithWhatItCovers) {
    Load(kTitleScene);
    Frames(1);
    auto* toggle = eng->FindObjectOfType<InfoScreenToggle>();
    ASSERT_TRUE(toggle);
    GameObject* play = GameObject::Find("OnClickStart");
    ASSERT_TRUE(play);
    EXPECT_FALSE(toggle->infoScreen->activeSelf());
    EXPECT_EQ(toggle->buttonImage->sprite, toggle->openInfoImage);
    toggle->Toggle();
    EXPECT_TRUE(toggle->infoScreen->activeSelf());
    EXPECT_FALSE(play->activeSelf());
    EXPECT_EQ(toggle->buttonImage->sprite, toggle->closeInfoImage);
    toggle->Toggle();
    EXPECT_FALSE(toggle->infoScreen->activeSelf());
    EXPECT_TRUE(play->activeSelf());
}

TEST_F(InvadersMenuTest, ADamageFlashDipsTheAlphaAndSnapsBack) {
    auto* r = eng->CreateObject("Enemy")->AddComponent<SpriteRenderer>();
    Extensions::DoDamageFlash(r);
    std::vector<float> alphas;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        alphas.push_back(r->color.a);
    }
    // 10 a second at 60 frames: 1/6 a frame, until 0.2 or below, then 1.
    EXPECT_LT(alphas[0], 1.0f);
    for (size_t i = 1; i < 4; ++i) EXPECT_LT(alphas[i], alphas[i - 1]) << i;
    EXPECT_FLOAT_EQ(alphas.back(), 1.0f);
    EXPECT_EQ(Extensions::WithAlpha(Color::Hex(0xFF0000), 0.5f), (Color{1, 0, 0, 0.5f}));
}

}  // namespace

}  // namespace invaders_test

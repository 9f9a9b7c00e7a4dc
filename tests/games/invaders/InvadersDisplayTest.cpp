// The round title and the challenge hit rate, the score counter, the point pop-ups and the
// best round.
#include <gtest/gtest.h>

#include "InvadersFixture.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/invaders/PointPopUpUI.h"
#include "games/invaders/PointsText.h"
#include "games/invaders/RoundPersistentScore.h"
#include "games/invaders/RoundText.h"
#include "games/invaders/Score.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Builds small UI objects by hand, without loading a scene, and steps frames to check what they
// show over time. The fixture's frames last 1/60 s, so the frame counts below are seconds times
// 60, with a few frames of slack on either side of each deadline. Titles and counters are made
// inside a build scope and first run a frame, so that they have started before a test drives them.
// Values held by the logic, such as the score, are checked apart from the text that catches up
// with them.
class InvadersDisplayTest : public mugloo_test::InvadersFixture {
  protected:
    RoundText* MakeTitle() {
        Engine::BuildScope scope(*eng);
        GameObject* ui = eng->CreateObject("UI");
        ui->tag = Tags::UI;
        auto* band = eng->CreateObject("Band", &ui->transform())->AddComponent<Image>();
        band->color.a = 0.4f;
        GameObject* o = eng->CreateObject("RoundText", &ui->transform());
        o->AddComponent<Text>();
        auto* t = o->AddComponent<RoundText>();
        t->background = band;
        return t;
    }
    Score* MakeScore() {
        Engine::BuildScope scope(*eng);
        GameObject* ui = eng->CreateObject("UI");
        ui->tag = Tags::UI;
        GameObject* o = eng->CreateObject("ScoreText", &ui->transform());
        o->AddComponent<Text>();
        return o->AddComponent<Score>();
    }
};

TEST_F(InvadersDisplayTest, TheTitleFadesInWaitsCallsBackAndFadesOut) {
    RoundText* t = MakeTitle();
    Frames(1);
    EXPECT_FLOAT_EQ(t->alpha(), 0);
    EXPECT_FLOAT_EQ(t->background->color.a, 0) << "hidden until shown";
    t->SetRoundNumber(3);
    EXPECT_EQ(t->text(), "WAVE 3");
    int calls = 0;
    t->ShowForSeconds(2, 1, [&] { ++calls; });
    // The counts add up from the call: 36 frames pass the fade-in, 112 more make 148, two short of
    // the 150 that are 2.5 s, and the next 4 reach 152. The callback must fall inside that last
    // window, and exactly once.
    Frames(36);
    EXPECT_FLOAT_EQ(t->alpha(), 1);
    EXPECT_NEAR(t->background->color.a, 0.4f, 1e-5f) << "the band as the scene set it";
    Frames(2 * 60 + 30 - 38);
    EXPECT_EQ(calls, 0);
    Frames(4);
    EXPECT_EQ(calls, 1) << "2 s + 0.5 s after the call";
    Frames(70);
    EXPECT_FLOAT_EQ(t->alpha(), 0);
}

TEST_F(InvadersDisplayTest, TheHitRateCountsUpAt50PointsASecondOrShowsZeroForTwoSeconds) {
    RoundText* t = MakeTitle();
    Frames(1);
    // 9/12 is 75%, which at 50 points a second takes 1.5 s, or 90 frames.
    t->CalculatePercentage(9, 12);
    EXPECT_FALSE(t->challengeScoreProcessed());
    Frames(45);  // 0.75 s: half way
    EXPECT_EQ(t->text().rfind("9/12=", 0), 0u) << t->text();
    // Skips the five characters of "9/12=". After 45 frames the count is 37.5 plus at most about
    // one step of 50/60, hence 38.3 with a tolerance of one point.
    const float shown = std::stof(t->text().substr(5));
    EXPECT_NEAR(shown, 38.3f, 1.0f);
    Frames(45);
    EXPECT_EQ(t->text(), "9/12=75.00%");
    EXPECT_FALSE(t->challengeScoreProcessed()) << "holds for 1 s";
    Frames(62);
    EXPECT_TRUE(t->challengeScoreProcessed());

    t->CalculatePercentage(0, 12);
    // A zero rate has nothing to count, so its text is final at once; the space pads the number to
    // the width of a two-digit rate. The 115 and 125 frames checked below lie on either side of 2
    // s.
    EXPECT_EQ(t->text(), "0/12= 0.00%");
    Frames(115);
    EXPECT_FALSE(t->challengeScoreProcessed());
    Frames(10);
    EXPECT_TRUE(t->challengeScoreProcessed());
    EXPECT_EQ(RoundText::HitRateText(7, 10, 70), "7/10=70.00%");
}

TEST_F(InvadersDisplayTest, TheCounterStepsByFiveThenOneAndRunsDownAfterSpending) {
    Score* s = MakeScore();
    Frames(1);
    s->AddScore(120);
    EXPECT_EQ(s->score, 120);
    std::vector<int> shown;
    // An idle counter looks again every 0.5 s; then one step a frame.
    for (int i = 0; i < 200 && s->currentScore() != 120; ++i) {
        Frames(1);
        // Zeros from the idle wait are left out, but a value held for two frames would be recorded
        // twice, so the comparison also proves one step a frame.
        if (s->currentScore() != 0) shown.push_back(s->currentScore());
    }
    std::vector<int> expected;
    // Fourteen steps of five reach 70, where exactly 50 remain, and fifty single steps finish the
    // run.
    for (int v = 5; v <= 70; v += 5) expected.push_back(v);  // until 50 or fewer remain
    for (int v = 71; v <= 120; ++v) expected.push_back(v);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s->GetComponent<Text>()->text, "0120");

    s->RemoveScore(40);
    EXPECT_EQ(s->score, 80) << "at once";
    EXPECT_EQ(s->GetComponent<Text>()->text, "0120");
    // Enough for an idle wait of up to 30 frames and 40 steps of one.
    Frames(90);
    EXPECT_EQ(s->GetComponent<Text>()->text, "0080");
    // Four digits are a minimum: longer numbers are not cut, and a minus sign stands before the
    // padded digits.
    const struct {
        int v;
        const char* text;
    } formats[] = {{0, "0000"}, {42, "0042"}, {12345, "12345"}, {-42, "-0042"}};
    for (const auto& f : formats) EXPECT_EQ(Score::Format(f.v), f.text);
}

TEST_F(InvadersDisplayTest, APointRisesAsAOneAndTheSixteenthReusesTheFirst) {
    Score* s = MakeScore();
    AddCamera();
    PointPopUpUI* pops = nullptr;
    {
        Engine::BuildScope scope(*eng);
        pops = eng->CreateObject("Points")->AddComponent<PointPopUpUI>();
        // Set before the scope closes, so the template is known when the component wakes and the
        // pool can be filled from it.
        pops->pointsTextPrefab = kPointsTextTemplate;
    }
    Frames(1);
    ASSERT_EQ(pops->pool().size(), 15u);
    pops->ShowAtPosition({1, 2, 0});
    PointsText* first = pops->pool()[0].get();
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->text(), "1");
    EXPECT_EQ(s->score, 1);
    Frames(30);
    EXPECT_GT(first->transform().position().y, 2.2f) << "it rises";
    EXPECT_LT(first->alpha(), 0.5f) << "and fades";
    // With the first point these 14 messages use all 15 pool entries, so the next request wraps
    // round to entry 0.
    for (int i = 0; i < 14; ++i) pops->ShowTextAtPosition("DOUBLE SHOT", {0, 0});
    EXPECT_EQ(s->score, 1) << "messages are no points";
    pops->ShowAtPosition({-1, 0, 0});
    EXPECT_FLOAT_EQ(first->transform().position().x, -1) << "the 16th takes the first";
    EXPECT_FLOAT_EQ(first->alpha(), 0.8f) << "its colour restored, the first fade step taken";
}

TEST_F(InvadersDisplayTest, TheBestRoundOnlyRises) {
    // Stored before the component exists, because it takes up the saved best as it wakes; no frame
    // runs before the check.
    PlayerPrefs::SetInt("rounds", 5);
    auto* best = eng->CreateObject("Round_Persistent")->AddComponent<RoundPersistentScore>();
    EXPECT_EQ(best->highestRound, 5);
    best->SetRound(3);
    EXPECT_EQ(best->highestRound, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("rounds"), 5);
    best->SetRound(6);
    EXPECT_EQ(PlayerPrefs::GetInt("rounds"), 6);
}

}  // namespace

}  // namespace invaders_test

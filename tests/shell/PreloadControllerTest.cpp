#include <gtest/gtest.h>

#include "ShellTestFixture.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Pressable.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsSdk.h"
#include "shell/GameSettings.h"
#include "shell/PreloadController.h"
#include "shell/ShellScenes.h"

using engine::AdsNetwork;
using engine::PlayerPrefs;
using shell::GameSettings;
using shell::PreloadController;

namespace {

class GateTest : public mugloo_test::ShellFixture {
protected:
    // Starts the app: the preload scene at position 0, run until it has started.
    void Launch() {
        shell::RegisterShellScenes(*eng, "PreloadScene");
        eng->SetSceneList({"PreloadScene", "HomeScene"});
        eng->LoadScene(0);
        Frames(1);
    }
    // Ends the run and launches the app again with the stored answers.
    void Relaunch() {
        Restart();
        Launch();
    }
    PreloadController* Gate() {
        engine::GameObject* o = eng->Find("PreloadController");
        return o ? o->GetComponent<PreloadController>() : nullptr;
    }
    GameSettings* Hub() { return GameSettings::Find(); }
    bool Shown(const char* canvas) {
        engine::GameObject* o = eng->FindIncludingInactive(canvas);
        return o && o->activeSelf();
    }
    void ChooseAge(int index) { Gate()->ageDropdown->SelectOption(index); }
    // Where the run went: "HomeScene" once the next frame has loaded it.
    std::string SceneAfterAFrame() {
        Frames(1);
        return eng->activeSceneName();
    }
    // Interstitial requests so far: the SDK is started exactly once per run.
    size_t Requests() const { return AdsNetwork::requests().size(); }
    bool NonPersonalised() const {
        return !AdsNetwork::requests().empty() && AdsNetwork::requests().back().extras.count("npa");
    }
};

TEST_F(GateTest, FreshStartAsksTheAgeWithAPromptAheadOfOneTo140) {
    Launch();
    EXPECT_EQ(eng->activeSceneName(), "PreloadScene");
    EXPECT_EQ(eng->objects().front()->name, "GameSettings");
    EXPECT_TRUE(Shown("ageCanvas"));
    EXPECT_FALSE(Shown("gdprCanvas"));
    EXPECT_FALSE(Shown("loadingCanvas"));
    EXPECT_TRUE(engine::Debug::Contains("age not set"));
    const auto& opts = Gate()->ageDropdown->options;
    ASSERT_EQ(opts.size(), 141u);
    EXPECT_EQ(opts[1], "1");
    EXPECT_EQ(opts[140], "140");
    // The prompt entry is ignored.
    Gate()->ageDropdown->SelectOption(5);
    Gate()->ageDropdown->SelectOption(0);
    EXPECT_EQ(PlayerPrefs::GetInt("age"), 5);  // 5 was an answer; going back to 0 is not
    EXPECT_EQ(Requests(), 1u);
}

// Ages of 20 or less go home at once with non-personalised adverts and "gdpr" "no".
class YoungAgeTest : public GateTest, public ::testing::WithParamInterface<int> {};

TEST_P(YoungAgeTest, GoesHomeWithoutTheConsentQuestion) {
    const int age = GetParam();
    Launch();
    ChooseAge(age);
    EXPECT_FALSE(Shown("gdprCanvas"));
    EXPECT_FALSE(Shown("ageCanvas"));
    EXPECT_TRUE(Shown("loadingCanvas"));
    EXPECT_EQ(PlayerPrefs::GetInt("age"), age);
    EXPECT_EQ(PlayerPrefs::GetString("gdpr"), "no");
    EXPECT_FALSE(Hub()->customAds);
    EXPECT_EQ(Hub()->age, age);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_TRUE(NonPersonalised());
    EXPECT_EQ(SceneAfterAFrame(), "HomeScene");
    EXPECT_NE(GameSettings::Find(), nullptr);  // the hub came along

    // The next start passes straight through, with the stored age.
    Relaunch();
    EXPECT_FALSE(Shown("ageCanvas"));
    EXPECT_FALSE(Shown("gdprCanvas"));
    EXPECT_EQ(Hub()->age, age);
    EXPECT_TRUE(engine::Debug::Contains("no custom ads cont to game"));
    EXPECT_EQ(Requests(), 1u);
    EXPECT_TRUE(NonPersonalised());
    EXPECT_EQ(SceneAfterAFrame(), "HomeScene");
}

INSTANTIATE_TEST_SUITE_P(Ages, YoungAgeTest, ::testing::Values(12, 18, 20));

TEST_F(GateTest, AdultConsentYesGivesPersonalisedAdvertsNowAndLater) {
    Launch();
    ChooseAge(21);
    EXPECT_TRUE(Shown("gdprCanvas"));
    EXPECT_FALSE(Shown("ageCanvas"));
    EXPECT_EQ(PlayerPrefs::GetString("gdpr"), "");
    EXPECT_EQ(Requests(), 0u);  // no advert before the answer
    EXPECT_EQ(SceneAfterAFrame(), "PreloadScene");

    Gate()->gdprClickYes();
    Gate()->gdprClickYes();  // a double tap starts nothing twice
    EXPECT_EQ(PlayerPrefs::GetString("gdpr"), "yes");
    EXPECT_TRUE(Hub()->customAds);
    EXPECT_FALSE(Shown("gdprCanvas"));
    EXPECT_TRUE(Shown("loadingCanvas"));
    EXPECT_EQ(Requests(), 1u);
    EXPECT_FALSE(NonPersonalised());
    EXPECT_EQ(SceneAfterAFrame(), "HomeScene");

    Relaunch();
    EXPECT_TRUE(engine::Debug::Contains("**custom ads cont to game"));
    EXPECT_TRUE(Hub()->customAds);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_FALSE(NonPersonalised());
    EXPECT_EQ(SceneAfterAFrame(), "HomeScene");
}

TEST_F(GateTest, ConsentNoByItsButtonGivesNonPersonalisedAdverts) {
    Launch();
    ChooseAge(40);
    engine::GameObject* no = eng->Find("gdprClickNo");
    ASSERT_NE(no, nullptr);
    no->GetComponent<engine::Pressable>()->Press();
    EXPECT_EQ(PlayerPrefs::GetString("gdpr"), "no");
    EXPECT_FALSE(Hub()->customAds);
    EXPECT_TRUE(NonPersonalised());
    EXPECT_EQ(SceneAfterAFrame(), "HomeScene");
}

TEST_F(GateTest, RestartWhileTheConsentQuestionShowsAsksConsentAgain) {
    Launch();
    ChooseAge(25);
    ASSERT_TRUE(Shown("gdprCanvas"));
    Relaunch();  // closed without answering
    EXPECT_TRUE(Shown("gdprCanvas"));
    EXPECT_FALSE(Shown("ageCanvas"));
    EXPECT_FALSE(Shown("loadingCanvas"));
    EXPECT_TRUE(engine::Debug::Contains("empty gdpr display dialog"));
    EXPECT_EQ(Hub()->age, 25);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(SceneAfterAFrame(), "PreloadScene");
}

TEST_F(GateTest, SteppersMoveTheSelectionAndOnlyOkChoosesIt) {
    Launch();
    Gate()->OnClickAgeConfirm();  // still on the prompt: ignored
    Gate()->OnClickAgeDown();     // the prompt is not an age
    for (int i = 0; i < 24; ++i)
        eng->Find("OnClickAgeUp")->GetComponent<engine::Pressable>()->Press();
    EXPECT_EQ(Gate()->ageDropdown->value(), 25);
    EXPECT_EQ(PlayerPrefs::GetInt("age"), 0);
    EXPECT_TRUE(Shown("ageCanvas"));
    eng->Find("OnClickAgeConfirm")->GetComponent<engine::Pressable>()->Press();
    EXPECT_EQ(PlayerPrefs::GetInt("age"), 25);
    EXPECT_TRUE(Shown("gdprCanvas"));
}

TEST_F(GateTest, StoredSixteenWithNoAnswerGoesStraightHomeNonPersonalised) {
    PlayerPrefs::SetInt("age", 16);
    Launch();
    EXPECT_FALSE(Shown("gdprCanvas"));
    EXPECT_FALSE(Shown("ageCanvas"));
    EXPECT_FALSE(Hub()->customAds);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_TRUE(NonPersonalised());
    EXPECT_EQ(PlayerPrefs::GetString("gdpr"), "");  // nothing new is stored
    EXPECT_EQ(SceneAfterAFrame(), "HomeScene");
}

}  // namespace

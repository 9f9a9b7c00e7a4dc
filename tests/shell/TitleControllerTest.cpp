/*
 * Checks the home controller's first-play hint, its panels and its click sound in a scene built by
 * hand. Each test calls MakeHome(), ticks once so that the controller starts, and then calls the
 * button methods directly. The hint depends on the characters held by DataService, and clicks are
 * counted as voices in the audio mixer.
 */
#include <gtest/gtest.h>

#include "characters/DataService.h"
#include "characters/InGameCustomSpriteController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "shell/GameSettings.h"
#include "shell/TitleController.h"
#include "tests/shell/ShellTestFixture.h"

using namespace engine;
using shell::TitleController;

namespace {
class TitleControllerTest : public mugloo_test::ShellFixture {
protected:
    void SetUp() override {
        mugloo_test::ShellFixture::SetUp();
        // The base SetUp() clears these paths, so they are set after it. They keep the character
        // data inside this test's own folder.
        shell::GameSettings::SAVE_DATA_PATH = (dir / "data").string();
        shell::GameSettings::SAVE_DATA_FILE_PATH = (dir / "data/savedata.txt").string();
        RegisterEmptyScenes({"Home"});
        eng->LoadScene("Home");
        eng->Tick(1.0 / 60);
    }
    // A home controller with its panels, as the home scene builds it.
    TitleController* MakeHome() {
        // The scope lasts until the return, so the controller wakes with all its panels set. The
        // caller still has to tick.
        Engine::BuildScope scene(*eng);
        auto* tc = NewObject("TitleController")->AddComponent<TitleController>();
        tc->InfoFirstPlayIcon = NewObject("InfoFirstPlayIcon");
        tc->PlayerSelect = NewObject("PlayerSelect");
        tc->GameSelect = NewObject("GameSelect");
        tc->PrivacyPolicyCanvas = NewObject("PrivacyPolicyCanvas");
        tc->customSpriteController =
            NewObject("CustomSpriteController")->AddComponent<characters::InGameCustomSpriteController>();
        return tc;
    }
};
}  // namespace

TEST_F(TitleControllerTest, FirstPlayHintShowsOnlyWithoutCharacters) {
    auto* tc = MakeHome();
    eng->Tick(1.0 / 60);
    EXPECT_TRUE(tc->InfoFirstPlayIcon->activeSelf()) << "no character yet";
    EXPECT_FALSE(tc->PlayerSelect->activeSelf()) << "the character panel starts hidden";

    characters::DataService::Instance().SaveData().AddPlayer((dir / "data/capture_1.png").string());
    // Loading the scene again drops the first controller, so tc must be replaced before it is used
    // again.
    eng->LoadScene("Home");
    eng->Tick(1.0 / 60);
    tc = MakeHome();
    eng->Tick(1.0 / 60);
    EXPECT_FALSE(tc->InfoFirstPlayIcon->activeSelf()) << "one character";
}

TEST_F(TitleControllerTest, PrivacyButtonsAreSilentAndTheOthersClick) {
    // On the game clock sound moves on only with ticks. None follows the first press, so no click
    // ends and the voices simply add up.
    auto* audio = eng->AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    auto* tc = MakeHome();
    auto* src = NewObject("ClickAudio")->AddComponent<AudioSource>();
    // Otherwise the source could start by itself and spoil the count of zero below.
    src->playOnAwake = false;
    tc->audioSource = src;
    tc->ClickSound = AudioClip::Synthesize("wave = square\nfreq = 1800\nduration = 0.5\n", "click");
    ASSERT_NE(tc->ClickSound, nullptr);
    eng->Tick(1.0 / 60);

    tc->ClickPrivacyPolicy();
    EXPECT_TRUE(tc->PrivacyPolicyCanvas->activeSelf());
    tc->ClickPrivacyPolicyClose();
    EXPECT_FALSE(tc->PrivacyPolicyCanvas->activeSelf());
    EXPECT_EQ(audio->mixer().activeVoices(), 0u);

    tc->ClickMyCharacters();
    EXPECT_TRUE(tc->PlayerSelect->activeSelf());
    EXPECT_EQ(audio->mixer().activeVoices(), 1u);
    tc->ClickOpenGameSelectPanel();
    tc->ClickCloseGameSelectPanel();
    EXPECT_FALSE(tc->GameSelect->activeSelf());
    // One voice from My Characters, one from opening the list and one from closing it: a new click
    // does not cut off the one before.
    EXPECT_EQ(audio->mixer().activeVoices(), 3u);
}

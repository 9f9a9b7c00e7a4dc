/*
 * Checks that best scores and the mute setting are kept in the preference store and read back from
 * it. The score tests build a manager for game "2", whose best is held under "highscore-g2", and
 * compare its return values, its label and the stored number. The mute tests press one kind of
 * button and look at what the others make of the shared "Mute" key, where 1 is muted, and of the
 * global AudioListener::volume. Anything a component should find at its start must be stored
 * before it is made.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/AudioController.h"
#include "shell/AudioControllerFlappy.h"
#include "shell/AudioManager.h"
#include "shell/AudioManagerNinja.h"
#include "shell/MusicToggle.h"
#include "shell/ScoreManager.h"
#include "tests/shell/ShellTestFixture.h"

using namespace engine;

namespace {
class ScoreTest : public mugloo_test::ShellFixture {
  protected:
    // The id and the label are set before the tick, because the first frame starts the manager and
    // fills the label from the stored best.
    shell::ScoreManager* MakeScoreManager() {
        auto* obj = NewObject("ScoreManager");
        auto* sm = obj->AddComponent<shell::ScoreManager>();
        sm->GameId = "2";
        sm->HighScoreText = NewObject("HighScoreText")->AddComponent<Text>();
        eng->Tick(1.0 / 60);
        return sm;
    }
};
}  // namespace

TEST_F(ScoreTest, FirstRunShowsNoScoreThenABetterScoreIsStoredAndShown) {
    auto* sm = MakeScoreManager();
    EXPECT_EQ(sm->HighScoreText->text, "");
    // A first score has to be above zero. HasKey is asked because GetInt gives 0 for a missing key
    // as well as for a stored 0.
    EXPECT_FALSE(sm->SaveScore(0));
    EXPECT_FALSE(sm->SaveScore(-3));
    EXPECT_FALSE(PlayerPrefs::HasKey("highscore-g2"));
    EXPECT_TRUE(sm->SaveScore(7));
    EXPECT_EQ(sm->HighScoreText->text, "Highscore: 7");
    OpenPrefs();  // saved at once: a restart still has it
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g2"), 7);
}

TEST_F(ScoreTest, ATitleMayNameTheMissingBest) {
    auto* sm = MakeScoreManager();
    sm->NoBestText = "No best yet";
    // The helper's tick has already started the manager without this text, so Start() is run again
    // to fill the label anew.
    sm->Start();
    EXPECT_EQ(sm->HighScoreText->text, "No best yet");
    EXPECT_TRUE(sm->SaveScore(3));
    EXPECT_EQ(sm->HighScoreText->text, "Highscore: 3");
}

TEST_F(ScoreTest, AnEqualOrLowerScoreChangesNothing) {
    PlayerPrefs::SetInt("highscore-g2", 7);
    auto* sm = MakeScoreManager();
    EXPECT_EQ(sm->HighScoreText->text, "Highscore: 7");
    // Only a strictly higher score counts: with 7 stored, 7 and 6 are refused and 8 is taken.
    EXPECT_FALSE(sm->SaveScore(7));
    EXPECT_FALSE(sm->SaveScore(6));
    EXPECT_EQ(sm->GetScore(), 7);
    EXPECT_TRUE(sm->SaveScore(8));
    EXPECT_EQ(sm->GetScore(), 8);
}

namespace {
// The volume is static and outlives each test's engine, so it is put back to 1 on both sides of a
// test; otherwise one muted test would leave the next one silent.
class MuteTest : public mugloo_test::ShellFixture {
  protected:
    void SetUp() override {
        mugloo_test::ShellFixture::SetUp();
        AudioListener::volume = 1;
    }
    void TearDown() override {
        AudioListener::volume = 1;
        mugloo_test::ShellFixture::TearDown();
    }
    // A new scene with one of each mute button, as the next game would start.
    template <class T>
    T* MakeButton() {
        // Declared outside the block because the build scope must close before the tick, while the
        // button is still needed after it.
        T* b = nullptr;
        {
            Engine::BuildScope scene(*eng);  // fields are set before Awake, as a scene does
            auto* obj = NewObject("Mute");
            auto* img = obj->AddComponent<Image>();
            b = obj->AddComponent<T>();
            b->on = onSprite;
            b->off = offSprite;
            b->ButtonImage = img;
        }
        eng->Tick(1.0 / 60);
        return b;
    }
    // Markers only: which picture a button shows.
    SpritePtr onSprite = std::make_shared<Sprite>();
    // Pictures are compared by pointer, so "on" and "off" have to be two separate objects although
    // both are empty.
    SpritePtr offSprite = std::make_shared<Sprite>();
};

// Counts the calls it gets. It is a Component so that an object can carry it, and a MusicToggle so
// that the ninja button can reach it.
struct FakeMusic : Component, shell::MusicToggle {
    int toggles = 0;
    void ToggleMusic() override { ++toggles; }
};
}  // namespace

TEST_F(MuteTest, MutingInOneSceneMakesEveryVariantStartMuted) {
    auto* first = MakeButton<shell::AudioManager>();
    EXPECT_EQ(first->ButtonImage->sprite, onSprite);
    first->OnClickVolume();
    EXPECT_EQ(first->ButtonImage->sprite, offSprite);
    OpenPrefs();  // the press saved the store at once
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 1);

    auto* chef = MakeButton<shell::AudioController>();
    EXPECT_EQ(chef->ButtonImage->sprite, offSprite);
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    auto* ninja = MakeButton<shell::AudioManagerNinja>();
    EXPECT_EQ(ninja->ButtonImage->sprite, offSprite);

    auto* flappyObj = NewObject("FlappyMute");
    auto* sr = flappyObj->AddComponent<SpriteRenderer>();
    auto* flappy = flappyObj->AddComponent<shell::AudioControllerFlappy>();
    flappy->on = onSprite;
    flappy->off = offSprite;
    // The buttons before this one have already set the volume to 0. Raising it first means the 0
    // checked below can only come from this Awake(), which is called by hand once the sprites are
    // in place.
    AudioListener::volume = 1;
    flappy->Awake();
    EXPECT_EQ(sr->sprite, offSprite);
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
}

TEST_F(MuteTest, EachPressReadsTheStoredStateAfresh) {
    auto* a = MakeButton<shell::AudioController>();
    auto* b = MakeButton<shell::AudioController>();
    a->OnClickVolume();  // mute
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    b->OnClickVolume();  // b still shows "on" but reads the store: unmutes
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 0);
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
    EXPECT_EQ(b->ButtonImage->sprite, onSprite);
}

TEST_F(MuteTest, FlappyButtonShrinksWhilePressedAndTogglesOnRelease) {
    auto* obj = NewObject("FlappyMute");
    obj->AddComponent<SpriteRenderer>();
    auto* f = obj->AddComponent<shell::AudioControllerFlappy>();
    eng->Tick(1.0 / 60);
    f->OnMouseDown();
    EXPECT_EQ(obj->transform().localScale(), Vec3(0.9f, 0.9f, 1));
    f->OnMouseUp();  // released elsewhere: back to size, no toggle
    EXPECT_EQ(obj->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 0);
    // A full click in the order the engine sends it: down, up, then up-as-button. The toggle hangs
    // on the last call, which a release elsewhere does not bring.
    f->OnMouseDown();
    f->OnMouseUp();
    f->OnMouseUpAsButton();
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 1);
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
}

TEST_F(MuteTest, NinjaButtonTellsItsSoundManager) {
    auto* music = NewObject("SoundManagerNinja")->AddComponent<FakeMusic>();
    auto* n = MakeButton<shell::AudioManagerNinja>();
    // Set after the button has started, so the single toggle counted comes from the press and not
    // from start-up.
    n->soundManager = music;
    n->OnClickVolume();
    EXPECT_EQ(music->toggles, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 1);
}

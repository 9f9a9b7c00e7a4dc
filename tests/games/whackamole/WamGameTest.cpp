/*
 * Plays whack-a-mole in the real game and title scenes without a window and checks score, clock,
 * levels, panels and stored values. A test loads a scene, runs frames past the start delay, then
 * brings up moles with a wave and hits them directly, or sets the clock almost to zero to reach
 * the end. Points, level gains and time costs take effect inside the hit, so many checks follow it
 * with no frame between; input, animation and removal need frames. Tests with a table of cases
 * load the scene anew for each one, but stored preferences and the debug log outlive a load, so
 * cases that depend on them clear them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WamFixture.h"
#include "characters/DataService.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/whackamole/WAMAnimateUI.h"
#include "games/whackamole/WAMLoadLevel.h"
#include "games/whackamole/WAMToggleSound.h"

using namespace engine;
using whackamole::WAMGameController;
using whackamole::WAMMole;

namespace {

// Adds lookups that only read the scene. They return an empty list, a marker text or false when
// something is missing, so a test fails with a message instead of following a null pointer.
class WamGameTest : public mugloo_test::WamFixture {
  protected:
    /// Texts of the point popups now in the scene, oldest first.
    std::vector<std::string> PopupTexts() const {
        std::vector<std::string> out;
        for (auto* tm : eng->FindObjectsOfType<TextMesh>()) {
            // A popup is known by its parent's name, since the text sits on a child object. Popups
            // already asked to go are left out, and the newest is at the back, which is where the
            // tests look.
            Transform* parent = tm->transform().parent();
            if (parent && parent->gameObject().name == whackamole::kBonusEffect &&
                !parent->gameObject().destroyRequested())
                out.push_back(tm->text);
        }
        return out;
    }
    static std::string TextAt(GameObject* root, const std::string& path) {
        Transform* t = root ? root->transform().Find(path) : nullptr;
        auto* text = t ? t->gameObject().GetComponent<Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // Asks for the whole hierarchy, so a panel that is on under a parent that is off counts as
    // hidden. A destroyed object leaves the reference empty and also gives false.
    bool Showing(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
};

// With no score the clock stands at 30 + 5 = 35. It has not begun to run down, because the one
// frame played lies inside the start delay.
TEST_F(WamGameTest, TheClockStartsAtThirtyPlusTheFirstBonusAndEachLevelAddsItsOwn) {
    LoadGame();
    Frames(1);  // started, still in the start delay
    EXPECT_FLOAT_EQ(gc->timeLeft, 35);
    EXPECT_EQ(gc->timeText->text, "35");
    EXPECT_EQ(TextAt(gc->progressCanvas.get(), "Text"), "1");
    EXPECT_EQ(gc->maximumTargets, 2);
    // Each clock value is the one before plus the popup's bonus: 35 + 5 = 40, + 5 = 45, + 4 = 49,
    // + 4 = 53, + 3 = 56. The rows build on each other, so their order matters.
    const struct {
        int reachScore;
        int level;  // shown, 1-based
        float clock;
        int targets;
        const char* popup;
    } cases[] = {{100, 2, 40, 3, "EXTRA TIME!\n+5"},
                 {250, 3, 45, 3, "EXTRA TIME!\n+5"},
                 {450, 4, 49, 4, "EXTRA TIME!\n+4"},
                 {700, 5, 53, 4, "EXTRA TIME!\n+4"},
                 {1000, 6, 56, 5, "EXTRA TIME!\n+3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reachScore);
        // Adds only the difference to the wanted total, for example 250 - 100 = 150 in the second
        // row. No frame runs in this loop, so the clock changes by the bonuses alone.
        gc->ChangeScore(c.reachScore - gc->score);
        EXPECT_EQ(gc->currentLevel + 1, c.level);
        EXPECT_FLOAT_EQ(gc->timeLeft, c.clock);
        EXPECT_EQ(gc->maximumTargets, c.targets);
        EXPECT_EQ(TextAt(gc->progressCanvas.get(), "Text"), std::to_string(c.level));
        ASSERT_FALSE(PopupTexts().empty());
        EXPECT_EQ(PopupTexts().back(), c.popup);
    }
    EXPECT_FALSE(gc->isGameOver) << "the last level has not been cleared";
}

TEST_F(WamGameTest, StreakScoresGrowWithinAWaveAndStartAgainAtTheNextOne) {
    LoadGame();
    StartPlaying();
    std::vector<WAMMole*> moles = Wave(3);
    ASSERT_EQ(moles.size(), 3u);
    // A hit pays 10 times its place in the streak: 10, then 20, then 30, which makes totals of 10,
    // 30 and 60.
    const int expectedTotals[] = {10, 30, 60};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Strike(*moles[i]);
        EXPECT_EQ(gc->score, expectedTotals[i]);
        EXPECT_EQ(PopupTexts().back(), "+" + std::to_string(10 * (i + 1)));
    }
    EXPECT_EQ(gc->scoreText->text, "60");
    // A new wave sets the streak back to its first place, so the next hit pays 10 and not 40: 60 +
    // 10 = 70.
    moles = Wave(1);
    ASSERT_EQ(moles.size(), 1u);
    Strike(*moles[0]);
    EXPECT_EQ(gc->score, 70);
    EXPECT_EQ(PopupTexts().back(), "+10");

    // A golden mole doubles the points of its place in the streak.
    gc->moles = {whackamole::kMoleGold};
    moles = Wave(2);
    ASSERT_EQ(moles.size(), 2u);
    Strike(*moles[0]);
    Strike(*moles[1]);
    // The first golden hit pays 2 x 10 and the second 2 x 20, so the total is 130. Passing 100 on
    // the way also gains a level, which leaves the score alone.
    EXPECT_EQ(gc->score, 70 + 20 + 40);
}

TEST_F(WamGameTest, AHelmetMoleScoresOnBothHitsAndBreaksItsHelmetOnTheSecond) {
    LoadGame();
    StartPlaying();
    // Must be set before the wave, because the mole gets its helmet and its second point of health
    // when it comes up.
    gc->helmetChance = 1;
    std::vector<WAMMole*> moles = Wave(1);
    ASSERT_EQ(moles.size(), 1u);
    Ref<WAMMole> mole = moles[0];
    EXPECT_EQ(mole->health, 2);
    EXPECT_TRUE(mole->helmet->activeSelf());
    Frames(20);
    Strike(*mole);
    EXPECT_EQ(gc->score, 10);
    EXPECT_FALSE(mole->isDead);
    EXPECT_EQ(mole->moleAnimator->currentStateName(), "MoleHit");
    EXPECT_FALSE(eng->Find(whackamole::kHelmetDebris));
    Frames(30);
    EXPECT_EQ(mole->moleAnimator->currentStateName(), "MoleUp") << "back up after the knock";
    Strike(*mole);
    // Both hits on the one mole count in the same streak: 10 for the first and 20 for the second.
    // Hitting the helmet therefore pays as much as hitting two plain moles.
    EXPECT_EQ(gc->score, 30);
    EXPECT_TRUE(mole->isDead);
    EXPECT_FALSE(mole->helmet->activeSelf());
    GameObject* debris = eng->Find(whackamole::kHelmetDebris);
    ASSERT_TRUE(debris);
    EXPECT_NEAR(debris->transform().position().x, mole->helmet->transform().position().x, 0.05);
    // Any of the three death states is accepted, as the test does not fix which one plays.
    const std::string state = mole->moleAnimator->currentStateName();
    EXPECT_TRUE(state == "MoleSmack" || state == "MoleWhack" || state == "MoleThud") << state;
    // The reference empties once the object is destroyed, so it can be polled, where the plain
    // pointer would dangle.
    Ref<GameObject> debrisRef = debris;
    ASSERT_TRUE(RunUntil([&] { return !debrisRef; }, 1.5)) << "debris removes itself";
}

TEST_F(WamGameTest, AHitDuringTheDeathAnimationIsIgnoredAndTheAnimationRemovesTheMole) {
    LoadGame();
    StartPlaying();
    std::vector<WAMMole*> moles = Wave(1);
    ASSERT_EQ(moles.size(), 1u);
    Ref<WAMMole> mole = moles[0];
    Strike(*mole);
    ASSERT_TRUE(mole->isDead);
    EXPECT_EQ(gc->score, 10);
    // Ten frames bring the mole well into its death animation but not to its end, so the second
    // strike still has a mole to meet.
    Frames(10);
    const size_t popups = PopupTexts().size();
    Strike(*mole);
    EXPECT_EQ(gc->score, 10);
    // The streak begins at 1 and the counted hit made it 2. Staying at 2 shows that the ignored
    // hit did not raise the worth of the next one.
    EXPECT_EQ(gc->streak, 2);
    EXPECT_EQ(mole->health, 0);
    EXPECT_EQ(PopupTexts().size(), popups);
    ASSERT_TRUE(RunUntil([&] { return !mole; }, 1.0));
}

TEST_F(WamGameTest, ATimeCostingHitTakesThreeSecondsAndEndsTheGameOnThatFrameWhenTheClockEmpties) {
    // Exactly zero already ends the game (3 - 3 = 0), and the clock is not held at zero: 2 - 3
    // leaves -1.
    const struct {
        float clockBefore;
        float clockAfter;
        bool over;
    } cases[] = {{10, 7, false}, {3.5f, 0.5f, false}, {3, 0, true}, {2, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clockBefore);
        // The log outlives the scene load; without this a message from an earlier case could be
        // taken for this one's.
        Debug::Clear();
        LoadGame();
        StartPlaying();
        gc->moles = {whackamole::kMoleDevil};
        std::vector<WAMMole*> moles = Wave(1);
        ASSERT_EQ(moles.size(), 1u);
        // Set after the wave, because bringing up the wave runs a frame, which would take its own
        // time off the clock.
        gc->timeLeft = c.clockBefore;
        Strike(*moles[0]);
        EXPECT_FLOAT_EQ(gc->timeLeft, c.clockAfter);
        EXPECT_EQ(gc->score, 0);
        EXPECT_EQ(PopupTexts().back(), "-3 Secs!");
        EXPECT_EQ(gc->isGameOver, c.over) << "decided in the hit itself";
        EXPECT_EQ(Debug::Contains("timesup"), c.over);
        EXPECT_EQ(Debug::Contains("gameover"), c.over);
    }
}

TEST_F(WamGameTest, AScorePastTwoThresholdsGainsOneLevelPerHit) {
    LoadGame();
    StartPlaying();
    // With 300 as the base, the first hit pays 300 and the second 2 x 300, for a total of 900.
    // Each hit passes two thresholds but gains one level and one bonus of 5 seconds.
    gc->hitTargetBonus = 300;
    std::vector<WAMMole*> moles = Wave(2);
    ASSERT_EQ(moles.size(), 2u);
    const float clock = gc->timeLeft;
    Strike(*moles[0]);  // 300: past 100 and 250
    EXPECT_EQ(gc->currentLevel, 1);
    EXPECT_FLOAT_EQ(gc->timeLeft, clock + 5);
    Strike(*moles[1]);  // 900: past 450 and 700
    EXPECT_EQ(gc->currentLevel, 2);
    EXPECT_FLOAT_EQ(gc->timeLeft, clock + 10);
    // The bar fills from the previous level's threshold: (900 - 250) / (450 - 250).
    gc->ChangeScore(-800);  // 100, one level on at most per call
    // The score is now below the 250 that opened this level, yet the level stays: losing points
    // does not take levels back.
    EXPECT_EQ(gc->currentLevel, 2);
    auto* fill =
        gc->progressCanvas->transform().Find("BarFill")->gameObject().GetComponent<Image>();
    gc->ChangeScore(250);  // 350 on level 3 (250..450)
    EXPECT_EQ(gc->currentLevel, 2);
    // The bar shows progress within the level: (350 - 250) / (450 - 250) = 0.5.
    EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-5);
}

TEST_F(WamGameTest, ClearingTheLastLevelWinsUnlessTheGameIsEndless) {
    const struct {
        bool endless;
        bool victory;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endless);
        // Removes the best score kept by the case before, so the 1400 checked below must come from
        // this game.
        PlayerPrefs::DeleteAll();
        LoadGame();
        StartPlaying();
        gc->isEndless = c.endless;
        gc->ChangeScore(1000);
        // Adding 1000 points gained one level in its own call, and these four calls gain the rest:
        // 1 + 4 = 5, the zero-based index of the sixth level.
        for (int i = 0; i < 4; ++i) gc->UpdateScore();  // a level a call: the last (6) begins
        ASSERT_EQ(gc->currentLevel, 5);
        gc->ChangeScore(400);  // its threshold, 1400
        Frames(2);
        EXPECT_EQ(gc->isGameOver, c.victory);
        EXPECT_EQ(Showing(gc->victoryCanvas), c.victory);
        // An endless game goes on past the last threshold, so its play canvas must survive and
        // neither end panel may show.
        EXPECT_EQ(static_cast<bool>(gc->gameCanvas), !c.victory) << "destroyed at victory";
        EXPECT_FALSE(Showing(gc->gameOverCanvas));
        if (c.victory) {
            EXPECT_EQ(TextAt(gc->victoryCanvas.get(), "Base/TextScore"), "SCORE 1400");
            EXPECT_EQ(TextAt(gc->victoryCanvas.get(), "Base/TextHighScore"), "HIGH SCORE 1400");
            EXPECT_EQ(PlayerPrefs::GetInt("highscore-g3"), 1400);
        }
        EXPECT_FALSE(Debug::Contains("Gif - stopCapture")) << "a victory keeps recording";
    }
}

TEST_F(WamGameTest, TheBackKeyPausesAndFreezesTheClockAndAtGameOverLoadsTheTitle) {
    // Waves are left running here, since the countdown to the next wave is one of the two timers
    // the pause has to stop.
    LoadGame(false);
    StartPlaying();
    Frames(30);
    input->KeyDown(KeyCode::Escape);
    Frames(1);
    // The key is let go after the frame that reads it, so that the later press counts as a new
    // one.
    input->KeyUp(KeyCode::Escape);
    EXPECT_TRUE(gc->isPaused);
    EXPECT_TRUE(Showing(gc->pauseCanvas));
    EXPECT_FALSE(Showing(gc->gameCanvas));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    const float clock = gc->timeLeft, wave = gc->showDelayCount;
    // Two seconds' worth of frames at 60 a second; with the time scale at 0 neither the clock nor
    // the wave countdown may move.
    Frames(120);
    EXPECT_FLOAT_EQ(gc->timeLeft, clock);
    EXPECT_FLOAT_EQ(gc->showDelayCount, wave);
    input->KeyDown(KeyCode::Escape);
    Frames(1);
    input->KeyUp(KeyCode::Escape);
    EXPECT_FALSE(gc->isPaused);
    EXPECT_FALSE(Showing(gc->pauseCanvas));
    EXPECT_TRUE(Showing(gc->gameCanvas));
    Frames(60);
    EXPECT_NEAR(gc->timeLeft, clock - 1, 0.05f);

    // An empty scene takes the title's place, as only the name of the active scene is checked.
    eng->RegisterScene(whackamole::kTitleScene, [] {});
    // Less than one frame (1/60 is about 0.017 s), so the game ends by its own clock on the next
    // frame played.
    gc->timeLeft = 0.01f;
    ASSERT_TRUE(RunUntil([&] { return gc->isGameOver; }, 0.5));
    Frames(1);
    input->KeyDown(KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(eng->activeSceneName(), whackamole::kTitleScene);
}

TEST_F(WamGameTest, TheSoundButtonKeepsItsStateUnderSoundVolume) {
    // With nothing stored the sound starts on. A stored 0 or 1 is taken as it is, and one press
    // turns it to the other value.
    const struct {
        bool stored;
        float storedValue;
        float startState;
        float afterPress;
    } cases[] = {{false, 0, 1, 0}, {true, 0, 0, 1}, {true, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.storedValue : -1);
        // The press in each case stores a value, so it is wiped before the next one. The wanted
        // value goes in before the scene loads, because the button takes its state from it at the
        // start.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetFloat("SoundVolume", c.storedValue);
        Load(whackamole::kTitleScene);
        Frames(1);
        auto* toggle = eng->Find("ToggleSound")->GetComponent<whackamole::WAMToggleSound>();
        auto* music = eng->FindWithTag("Music")->GetComponent<AudioSource>();
        auto* image = toggle->gameObject().GetComponent<Image>();
        EXPECT_FLOAT_EQ(toggle->currentState, c.startState);
        EXPECT_FLOAT_EQ(music->volume, c.startState);
        EXPECT_FLOAT_EQ(image->color.a, c.startState == 1 ? 1.0f : 0.5f);
        toggle->ToggleSound();
        // The default of -1 tells a value that was never stored from a stored 0.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume", -1), c.afterPress);
        EXPECT_FLOAT_EQ(music->volume, c.afterPress);
        EXPECT_FLOAT_EQ(image->color.a, c.afterPress == 1 ? 1.0f : 0.5f);
    }
}

TEST_F(WamGameTest, WithoutAnAdvertTheResultsComeAtOnceAndTheBestScoreIsSaved) {
    AdsNetwork::SetMode(AdsFillMode::NoFill);
    PlayerPrefs::SetInt("highscore-g3", 40);
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    // The cases share the stored best score, so their order matters: 30 leaves the 40 alone, then
    // 70 replaces it. With 70 first, the other case would find a best of 70.
    const struct {
        int score;
        int best;
    } cases[] = {{30, 40}, {70, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        Debug::Clear();
        LoadGame();
        StartPlaying();
        // Written straight to the field, so no level is gained and no bonus time is added before
        // the clock is cut short.
        gc->score = c.score;
        gc->timeLeft = 0.01f;
        Frames(1);
        ASSERT_TRUE(gc->isGameOver);
        EXPECT_TRUE(Showing(gc->gameOverCanvas)) << "on the frame of the end";
        EXPECT_TRUE(Showing(gc->ShareUI));
        EXPECT_FALSE(Showing(gc->gameCanvas));
        EXPECT_EQ(TextAt(gc->gameOverCanvas.get(), "Base/TextScore"),
                  "SCORE " + std::to_string(c.score));
        EXPECT_EQ(TextAt(gc->gameOverCanvas.get(), "Base/TextHighScore"),
                  "HIGH SCORE " + std::to_string(c.best));
        EXPECT_EQ(PlayerPrefs::GetInt("highscore-g3"), c.best);
        EXPECT_TRUE(Debug::Contains("Gif - stopCapture"));
        EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
        EXPECT_FALSE(Debug::Contains("GameEndAfterAd called in wam"));
        EXPECT_FALSE(gc->gameEndAfterAd);
    }
}

TEST_F(WamGameTest, WithAnAdvertTheScoreIsSavedAtOnceAndThePanelFollowsItsClosing) {
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    LoadGame();
    // The advert must be ready before the game ends; otherwise the results would come at once, as
    // in the test without an advert.
    ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
    StartPlaying();
    gc->score = 50;
    gc->timeLeft = 0.01f;
    Frames(1);
    ASSERT_TRUE(AdsNetwork::Get().showingInterstitial());
    EXPECT_FALSE(Showing(gc->gameOverCanvas));
    EXPECT_FALSE(Showing(gc->ShareUI));
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g3"), 50) << "saved before the advert closes";
    EXPECT_EQ(TextAt(gc->gameOverCanvas.get(), "Base/TextScore"), "SCORE 50");
    EXPECT_FALSE(Debug::Contains("Gif - PreviewCapture"));

    ASSERT_TRUE(AdsNetwork::Get().CloseAd());
    EXPECT_TRUE(Debug::Contains("afterad called in wam"));
    // Closing the advert only raises this flag. The controller's next frame clears it and shows
    // the panel, which is why the panel is still hidden on the next check.
    EXPECT_TRUE(gc->gameEndAfterAd);
    EXPECT_FALSE(Showing(gc->gameOverCanvas));
    Frames(1);
    EXPECT_FALSE(gc->gameEndAfterAd);
    EXPECT_TRUE(Showing(gc->gameOverCanvas));
    EXPECT_TRUE(Showing(gc->ShareUI));
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in wam"));
    EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
}

TEST_F(WamGameTest, AWaveUsesOnlyHolesThatWereEmptyWhenItBegan) {
    LoadGame();
    StartPlaying();
    // Asks for more moles than there are holes: the nine holes take one each and the rest of the
    // twenty are dropped.
    std::vector<WAMMole*> moles = Wave(20);  // attempts run out once every hole is taken
    EXPECT_EQ(moles.size(), 9u);
    for (const auto& hole : gc->spawnPositions) {
        EXPECT_EQ(hole->GetComponentsInChildren<WAMMole>(true).size(), 1u) << hole->name;
    }
    // Every hole still holds a mole being removed: the next wave finds none free.
    gc->ShowTargets(3);
    EXPECT_EQ(gc->streak, 1);
    // The old moles go at the end of this frame. A mole placed by the call above would still be
    // there, so an empty list shows that none was placed.
    Frames(1);
    EXPECT_TRUE(Moles().empty());
    EXPECT_EQ(Wave(3).size(), 3u);
}

TEST_F(WamGameTest, MolesWearUpToFiveSavedFacesOrKeepTheirOwn) {
    const struct {
        int characters;
        size_t faces;
    } cases[] = {{0, 0}, {2, 2}, {7, 5}};
    AddHub();
    Frames(1);
    characters::SaveData& data = characters::DataService::Instance().SaveData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        // The saved characters outlive the scene, so the list is emptied and filled before the
        // game loads and collects its faces.
        data.AllPlayers.clear();
        for (int i = 0; i < c.characters; ++i) {
            const std::string path =
                shell::GameSettings::SAVE_DATA_PATH + "/face" + std::to_string(i) + ".png";
            ASSERT_TRUE(Bitmap(500, 500, Color(0.1f * i, 0.5f, 0.2f)).SavePng(path));
            data.AddPlayer(path);
        }
        LoadGame();
        StartPlaying();
        ASSERT_EQ(gc->customSprites.size(), c.faces);
        std::vector<int> seen(c.faces, 0);
        // A wave of five leaves four of the nine holes free for the next, so the eight waves bring
        // at most 36 moles, not 40. That is still plenty for each of up to five faces to turn up.
        for (int wave = 0; wave < 8; ++wave)
            for (WAMMole* m : Wave(5)) {
                const SpritePtr face = m->face->GetComponent<SpriteRenderer>()->sprite;
                ASSERT_TRUE(face);
                const auto at = std::find(gc->customSprites.begin(), gc->customSprites.end(), face);
                if (c.faces == 0) {
                    EXPECT_EQ(face, Sprite::Load("common/default_face.svg", 100, 0, 0.5f));
                } else {
                    // Faces are compared by sprite pointer, so the mole must use the very sprite
                    // the controller holds; its index then counts that face as seen.
                    ASSERT_NE(at, gc->customSprites.end()) << "a supplied face";
                    ++seen[static_cast<size_t>(at - gc->customSprites.begin())];
                }
            }
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_GT(seen[i], 0) << "face " << i;
    }
}

TEST_F(WamGameTest, PlainMolesHideAfterTheirTimeAndQuickOnesGoByTheirAnimation) {
    const struct {
        float quickChance;
        const char* state;
        float hideDelay;
    } cases[] = {{0, "MoleShow", 2}, {1, "MoleQuick", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        LoadGame();
        StartPlaying();
        gc->quickChance = c.quickChance;
        std::vector<WAMMole*> moles = Wave(1);
        ASSERT_EQ(moles.size(), 1u);
        Ref<WAMMole> mole = moles[0];
        EXPECT_NEAR(mole->hideDelay, c.hideDelay, 0.02f);  // a frame has passed
        if (c.hideDelay > 0) {
            EXPECT_EQ(mole->moleAnimator->currentStateName(), "MoleShow");
            // With the frame already run by the wave this is 111 frames, about 1.85 s, just short
            // of the 2 s delay. The 15 below bring it to 2.1 s, when the mole must be on its way
            // down.
            Frames(110);
            EXPECT_EQ(mole->moleAnimator->currentStateName(), "MoleUp");
            Frames(15);
            EXPECT_EQ(mole->moleAnimator->currentStateName(), "MoleHide");
        } else {
            EXPECT_EQ(mole->moleAnimator->currentStateName(), "MoleQuick");
        }
        ASSERT_TRUE(RunUntil([&] { return !mole; }, 1.2));
    }
}

TEST_F(WamGameTest, ReleasingThePointerOverAMoleStrikesIt) {
    LoadGame();
    StartPlaying();
    std::vector<WAMMole*> moles = Wave(1);
    ASSERT_EQ(moles.size(), 1u);
    Ref<WAMMole> mole = moles[0];
    Frames(20);
    // Aims a little above the mole's origin. The point is turned into screen pixels because the
    // input system takes those, and the hammer must end up back at the same world point.
    const Vec3 at = mole->transform().position() + Vec3{0, 0.4f, 0};
    const Vec3 screen = Camera::main()->WorldToScreenPoint(at);
    input->PointerDown(0, {screen.x, screen.y});
    Frames(2);
    EXPECT_NEAR(gc->playerObject->transform().position().x, at.x, 1e-3);
    EXPECT_NEAR(gc->playerObject->transform().position().y, at.y, 1e-3);
    EXPECT_EQ(gc->score, 0) << "holding the hammer does not strike";
    input->PointerUp(0, {screen.x, screen.y});
    Frames(1);
    EXPECT_EQ(gc->playerAnimator->currentStateName(), "HammerDown");
    // The score comes some frames after the release, when the swinging hammer's head touches the
    // mole. This test goes through input, animation and physics, where others call the contact
    // handler themselves.
    ASSERT_TRUE(RunUntil([&] { return gc->score > 0; }, 0.3));
    EXPECT_EQ(gc->score, 10);
    EXPECT_TRUE(mole->isDead);
}

TEST_F(WamGameTest, OneMusicPlaysOnFromTheTitleIntoTheGameAndGoesOutsideTheGame) {
    eng->RegisterScene("HomeScene", [] {});
    Load(whackamole::kTitleScene);
    Frames(1);
    // Held as a reference that empties on destruction, so the same variable can show that the
    // object outlived one scene change and was removed by the other.
    Ref<GameObject> music = eng->FindWithTag("Music");
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->GetComponent<AudioSource>()->isPlaying());
    Frames(30);
    const float playedFor = music->GetComponent<AudioSource>()->time();
    Load(whackamole::kGameScene);
    Frames(2);
    EXPECT_TRUE(music) << "the title's music object lives on";
    EXPECT_EQ(eng->FindGameObjectsWithTag("Music").size(), 1u) << "the game's copy removed itself";
    EXPECT_GT(music->GetComponent<AudioSource>()->time(), playedFor) << "without a restart";
    Load("HomeScene");
    Frames(1);
    EXPECT_FALSE(music);
    EXPECT_TRUE(eng->FindGameObjectsWithTag("Music").empty());
}

TEST_F(WamGameTest, ThePauseCardAnimatesWhileTheGameStands) {
    LoadGame();
    StartPlaying();
    gc->Pause(true);
    auto* intro = eng->FindObjectOfType<whackamole::WAMAnimateUI>();
    ASSERT_TRUE(intro);
    ASSERT_TRUE(intro->gameObject().activeInHierarchy());
    EXPECT_TRUE(intro->isAnimating);
    // The time scale is 0 here, so the card can only move if its animation does not depend on
    // scaled time.
    Frames(3);
    const float partway = intro->gameObject().transform().localScale().x;
    EXPECT_GT(partway, 0.6f);
    // Tests for "not 1" and not for "less than 1", so a scale that overshoots before it settles
    // also passes.
    EXPECT_NE(partway, 1.0f);
    Frames(30);
    EXPECT_FALSE(intro->isAnimating);
    EXPECT_FLOAT_EQ(intro->gameObject().transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

TEST_F(WamGameTest, AtGameOverTheConfirmKeyPlaysAgainAndTheBackKeyLeaves) {
    eng->RegisterScene(whackamole::kTitleScene, [] {});
    const struct {
        KeyCode key;
        const char* scene;
        bool freshGame;
    } cases[] = {{KeyCode::Return, whackamole::kGameScene, true},
                 {KeyCode::Space, whackamole::kGameScene, true},
                 {KeyCode::Escape, whackamole::kTitleScene, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        LoadGame();
        StartPlaying();
        gc->timeLeft = 0.01f;
        ASSERT_TRUE(RunUntil([&] { return gc->isGameOver; }, 0.5));
        Frames(1);
        input->KeyDown(c.key);
        Frames(2);
        input->KeyUp(c.key);
        Frames(1);
        EXPECT_EQ(eng->activeSceneName(), c.scene);
        // For the two confirm keys the scene name is the same before and after, so only the
        // emptied reference proves that the scene was really loaded again.
        EXPECT_FALSE(gc) << "the ended game's scene is gone";
        auto* fresh = eng->FindObjectOfType<WAMGameController>();
        EXPECT_EQ(fresh != nullptr, c.freshGame);
        if (fresh) {
            EXPECT_FALSE(fresh->isGameOver);
        }
    }
}

TEST_F(WamGameTest, ThePauseMenuButtonsRestartTheTimeAndChangeSceneAfterTheirDelay) {
    eng->RegisterScene(whackamole::kTitleScene, [] { NewObject("TitleMarker"); });
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{"RestartLevel", whackamole::kGameScene}, {"LoadLevel", whackamole::kTitleScene}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        LoadGame();
        StartPlaying();
        gc->Pause(true);
        Frames(1);
        Transform* button = gc->pauseCanvas->transform().Find("Card/" + std::string(c.button));
        ASSERT_TRUE(button);
        auto* load = button->gameObject().GetComponent<whackamole::WAMLoadLevel>();
        ASSERT_TRUE(load);
        // Keeps hold of the controller of the paused game. When it empties, the old scene is gone,
        // which the name alone cannot show for a restart.
        Ref<WAMGameController> before = gc;
        if (std::string(c.button) == "LoadLevel")
            load->LoadLevel();
        else
            load->RestartLevel();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "a paused game's menu still works";
        Frames(10);
        EXPECT_TRUE(before) << "the scene stays until the delay is over";
        // The delay has to end between 10 and 25 frames after the press, that is between about
        // 0.17 and 0.42 s. A changed delay outside that range needs new frame counts here.
        Frames(15);
        EXPECT_FALSE(before);
        EXPECT_EQ(eng->activeSceneName(), c.scene);
    }
}

}  // namespace

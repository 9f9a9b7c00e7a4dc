/*
 * Plays the chef game frame by frame and checks its rules: how fast items come, what catching and
 * missing them does, how far the chef can move, how a game ends with or without an advert, and
 * what the title does with the score. Tests of the manager alone load the SpawnOnly scene; the
 * others load the real scenes. A test sets state, advances the engine by ticks, then reads the
 * components, so a value set before the manager's first frame can be overwritten by its start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChefFixture.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "games/chef/GameManager.h"
#include "games/chef/GameTimerChef.h"
#include "games/chef/ObjectMove.h"
#include "games/chef/PlayerScript.h"

using namespace engine;
using chef::GameManager;
using chef::GameTimerChef;
using chef::ObjectMove;
using chef::PlayerScript;

namespace {

class ChefGameTest : public mugloo_test::ChefFixture {
  protected:
    void SetUp() override {
        // The base runs first, so the scene is added to an engine that already has input, physics
        // and audio.
        ChefFixture::SetUp();
        // The manager alone, spawning tomatoes that nothing catches.
        eng->RegisterScene("SpawnOnly", [] {
            GameObject* cam = NewObject("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>();
            NewObject("GameManager")->AddComponent<GameManager>()->objects = {"ChefTomato"};
        });
    }

    /// The chef game scene; with `quiet`, its manager spawns nothing, so only the items a
    /// test places can reach the chef.
    void LoadGame(bool quiet = true) {
        Load(chef::kGameScene);
        gm = eng->FindObjectOfType<GameManager>();
        player = eng->FindObjectOfType<PlayerScript>();
        timer = eng->FindObjectOfType<GameTimerChef>();
        ASSERT_TRUE(gm && player && timer);
        // Load builds the scene without running a frame, so the list is emptied before the manager
        // can spawn from it.
        if (quiet) gm->objects.clear();
    }
    /// An item made from `templateName`, right on the chef's collider.
    GameObject* DropOnChef(const std::string& templateName) {
        const Vec3 p = player->transform().position();
        return Instantiate(templateName, {p.x, p.y - 0.34f, 0});
    }
    bool PanelShown() const { return gm->GameOverObject->activeSelf(); }

    // A Ref turns false once its object is destroyed; tests use this to see that an item is gone.
    Ref<GameManager> gm;
    Ref<PlayerScript> player;
    Ref<GameTimerChef> timer;
};

struct SpawnRecord {
    long long frame;
    double time;
    float speedAfter;
};

// Runs frames until `count` items have been created, noting each spawn.
std::vector<SpawnRecord> RecordSpawns(Engine& eng, GameManager& gm, int count) {
    // Gives up after 3600 frames, a minute of game time, and then returns fewer records than asked
    // for, so callers assert on the size. The speed is read after the tick, which makes it the
    // interval that leads to the next spawn.
    std::vector<SpawnRecord> out;
    for (int guard = 0; guard < 60 * 60 && static_cast<int>(out.size()) < count; ++guard) {
        eng.Tick(1.0 / 60);
        // A loop and not a single test: if one tick created two items, both get a record and the
        // list stays in step with createdFood.
        while (static_cast<int>(out.size()) < gm.createdFood)
            out.push_back({eng.time().frameCount, eng.time().time, gm.speed});
    }
    return out;
}

TEST_F(ChefGameTest, WithNoCatchTheIntervalFallsByATenthUntilItemsComeEveryFrame) {
    Load("SpawnOnly");
    auto* manager = eng->FindObjectOfType<GameManager>();
    // The first 25 spawns need about 0.5 + (2.4 + 2.3 + ... + 0.1) = 30.5 seconds plus frame
    // rounding, well inside the recorder's minute.
    const std::vector<SpawnRecord> spawns = RecordSpawns(*eng, *manager, 30);
    ASSERT_EQ(spawns.size(), 30u);
    EXPECT_NEAR(spawns[0].time, 0.5, 1.0 / 60 + 1e-6);
    for (size_t i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const float expected = 2.5f - 0.1f * static_cast<float>(i + 1);  // 2.4, 2.3, ... 0
        EXPECT_NEAR(spawns[i].speedAfter, expected, 1e-4);
        // The interval left by one spawn is the wait before the next: 2.4 after the first spawn
        // separates it from the second. The 25th leaves 0, which the frame count below covers.
        if (i < 24) {
            EXPECT_NEAR(spawns[i + 1].time - spawns[i].time, expected, 1.0 / 60 + 1e-4);
        }
    }
    // From the 26th spawn on the interval is zero or less: one item every frame.
    for (size_t i = 25; i < spawns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spawns[i].frame - spawns[i - 1].frame, 1);
    }
    EXPECT_LT(spawns.back().speedAfter, 0.0f) << "the interval has no lower bound";
}

TEST_F(ChefGameTest, TheIntervalHoldsWhileTheScoreIsNotAMultipleOfFive) {
    const struct {
        int score;
        // The interval expected after five spawns: at a score of 5 or 10 each spawn takes off 0.1,
        // giving 2.5 - 0.5 = 2.0; at the other scores it stays at 2.5. Nothing is caught here, so
        // the score does not move during a case.
        float speedAfterFive;
    } cases[] = {{1, 2.5f}, {2, 2.5f}, {3, 2.5f}, {4, 2.5f}, {5, 2.0f}, {6, 2.5f}, {10, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        Load("SpawnOnly");
        auto* manager = eng->FindObjectOfType<GameManager>();
        eng->Tick(1.0 / 60);  // the manager has started (and set the score to 0)
        manager->SetScore(c.score);
        const std::vector<SpawnRecord> spawns = RecordSpawns(*eng, *manager, 5);
        ASSERT_EQ(spawns.size(), 5u);
        EXPECT_NEAR(manager->speed, c.speedAfterFive, 1e-4);
        if (c.speedAfterFive == 2.5f) {
            for (size_t i = 1; i < spawns.size(); ++i) {
                EXPECT_NEAR(spawns[i].time - spawns[i - 1].time, 2.5, 1.0 / 60 + 1e-4);
            }
        }
    }
}

TEST_F(ChefGameTest, AnItemIsRemovedAtMinusFourPointFiveButNotJustAbove) {
    Load("SpawnOnly");
    // With nothing spawned, lostFood counts only the items placed below.
    eng->FindObjectOfType<GameManager>()->objects.clear();
    const struct {
        float y;
        bool removedAfterOneStep;
    } cases[] = {{-4.49f, false}, {-4.5f, true}, {-4.6f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        Ref<GameObject> item = Instantiate("ChefCheese", {1, c.y, 0});
        ASSERT_TRUE(item);
        eng->Tick(0.02);  // one physics step
        EXPECT_EQ(!item, c.removedAfterOneStep);
        if (item) {
            EXPECT_NEAR(item->transform().position().y, c.y - ObjectMove::kStepFall, 1e-5)
                << "it kept falling";
            // Items that survived their step are removed by hand, before they can fall past the
            // line and count as lost. That leaves just the two cases at -4.5 and -4.6 in the final
            // count. The extra tick lets the removal take effect before the next case.
            Destroy(item.get());
            eng->Tick(0.02);
        }
    }
    // Uncaught food below the line counts as lost for the manager.
    EXPECT_EQ(eng->FindObjectOfType<GameManager>()->lostFood, 2);
}

TEST_F(ChefGameTest, CaughtFoodScoresAndRidesOnTheDishForFiveSeconds) {
    LoadGame();
    // Lets the manager start first, since its start sets the score to 0.
    Frames(2);
    Ref<GameObject> tomato = DropOnChef("ChefTomato");
    // Three frames are 0.05 seconds, enough for two physics steps of 0.02 to notice the contact.
    Frames(3);
    EXPECT_EQ(gm->Score(), 1);
    EXPECT_EQ(gm->scoreLabel->text, "1");
    ASSERT_TRUE(tomato);
    auto* move = tomato->GetComponent<ObjectMove>();
    EXPECT_TRUE(move->stopMove);
    // The caught item becomes a child of the chef, with its own falling, collider and animation
    // off, so from here its position follows from the chef's.
    EXPECT_EQ(tomato->transform().parent(), &player->transform());
    EXPECT_FALSE(tomato->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(tomato->GetComponent<Animator>()->enabled());
    EXPECT_NEAR(tomato->transform().position().y, player->dishPos, 1e-4);
    EXPECT_EQ(player->BodyAnimator->currentStateName(), "Catch");

    // It moves with the chef.
    input->SetAcceleration({1, 0, -1});
    Frames(30);
    input->SetAcceleration({0, 0, -1});
    EXPECT_GT(player->transform().position().x, 0.05f);
    EXPECT_NEAR(tomato->transform().position().x, player->transform().position().x, 1e-4);

    // The catch came within the first five frames, so six seconds leave room for the five-second
    // ride. The removal must not change the score.
    ASSERT_TRUE(RunUntil([&] { return !tomato; }, 6.0));
    EXPECT_GE(Time::timeSinceLevelLoad(), 5.0f);
    EXPECT_EQ(gm->Score(), 1);
}

TEST_F(ChefGameTest, TheChefStaysOnScreenAtItsHeightAndShufflesOnlyWhileMoving) {
    LoadGame();
    Frames(1);
    const float y = player->transform().position().y;
    // The chef's audio source plays the shuffling, so isPlaying tells whether the game regards the
    // chef as moving.
    auto* steps = player->GetComponent<AudioSource>();
    EXPECT_FALSE(steps->isPlaying());
    input->SetAcceleration({0.6f, 0, -1});
    Frames(30);
    EXPECT_TRUE(steps->isPlaying());
    input->SetAcceleration({0, 0, -1});
    Frames(300);  // the drag brings it to a stop
    EXPECT_FALSE(steps->isPlaying());
    input->SetAcceleration({-1, 0, -1});
    Frames(300);
    // The bound is 5 * 540 / 960 = 2.8125, and taking off the width of 0.8 leaves 2.0125: full
    // left tilt for five seconds must end at x = -2.0125.
    const float limit = player->screenBounds.x - player->playerWidth;
    EXPECT_NEAR(player->screenBounds.x, 5.0f * 540 / 960, 1e-3);
    EXPECT_NEAR(player->playerWidth, 0.8f, 1e-5);
    EXPECT_NEAR(player->transform().position().x, -limit, 1e-4);
    EXPECT_FLOAT_EQ(player->transform().position().y, y);
}

// Held against a wall the chef stops and its body may fall asleep; items that fell a long
// way (asleep too) must still meet it.
TEST_F(ChefGameTest, AChefRestingAgainstEitherWallStillCatchesFoodAndHazards) {
    struct Case {
        // The sign picks the wall: -1 holds the chef at the left one, 1 at the right one.
        float tilt;
        const char* item;
    };
    for (const Case& c : {Case{-1, "ChefTomato"}, Case{1, "ChefCheese"}, Case{-1, "ChefBomb"},
                          Case{1, "ChefBoot"}}) {
        SCOPED_TRACE(std::string(c.item) +
                     (c.tilt < 0 ? " at the left wall" : " at the right wall"));
        // Each case loads the scene afresh, and the manager's start puts the score back to 0, so
        // every food case expects exactly 1.
        LoadGame();
        input->SetAcceleration({c.tilt, 0, -1});
        // Three seconds of full tilt, long enough to reach the wall and rest there before the item
        // appears.
        Frames(180);
        const float limit = player->screenBounds.x - player->playerWidth;
        ASSERT_NEAR(std::fabs(player->transform().position().x), limit, 1e-4);
        const Vec3 p = player->transform().position();
        Ref<GameObject> item = Instantiate(c.item, {p.x, p.y + 3.5f, 0});
        // Food ends the wait by stopping its fall when caught, a hazard by being destroyed. An
        // item that misses the chef is also destroyed in the end, so the checks below on score and
        // game over tell the two apart.
        ASSERT_TRUE(
            RunUntil([&] { return !item || item->GetComponent<ObjectMove>()->stopMove; }, 3.0));
        if (std::string(c.item) == "ChefBomb" || std::string(c.item) == "ChefBoot") {
            EXPECT_TRUE(gm->gameOver);
        } else {
            EXPECT_EQ(gm->Score(), 1);
        }
        // The input system belongs to the fixture and outlives the scene, so the tilt is levelled
        // before the next case loads.
        input->SetAcceleration({0, 0, -1});
    }
}

TEST_F(ChefGameTest, AHazardInTheCountdownsLastFrameEndsTheGameAsAHazardEndOnce) {
    LoadGame();
    timer->levelSeconds = 2.01f;  // the shown number reaches 0 at 1.51 s
    const double frame = 0.025;   // every frame has a physics step
    Ref<GameObject> bomb;
    for (int guard = 0; guard < 200; ++guard) {
        // Looks one frame ahead to find the tick in which the countdown would reach zero, and puts
        // the bomb down just before it. Both endings then fall due in the same tick: at 1.5 s the
        // countdown still runs, at 1.525 s it would be over.
        const float next = Time::timeSinceLevelLoad() + static_cast<float>(frame);
        if (GameTimerChef::Remaining(timer->levelSeconds, next) <= 0) {
            bomb = DropOnChef("ChefBomb");
            eng->Tick(frame);
            break;
        }
        eng->Tick(frame);
    }
    ASSERT_TRUE(gm->gameOver);
    EXPECT_FALSE(bomb) << "the hazard is destroyed";
    EXPECT_TRUE(player->gameOver);
    EXPECT_FALSE(gm->endedByTimeUp);
    EXPECT_FALSE(timer->levelEnded) << "the countdown stops at the hazard";
    EXPECT_FALSE(gm->InGameUIObject->activeSelf());

    // Three seconds cover the delay before the results. One line each for stopping and previewing
    // the capture shows that the end ran once, although two causes were due together.
    Frames(180);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(gm->ResultTitleText->text, "Kaboom!");
    EXPECT_EQ(CountLines("Gif - stopCapture"), 1);
    EXPECT_EQ(CountLines("Gif - PreviewCapture"), 1);
    EXPECT_FALSE(timer->levelEnded);
}

TEST_F(ChefGameTest, CatchingWhileThePanelIsUpDoesNothing) {
    LoadGame();
    // By the countdown's rounding the shown number reaches 0 after about 0.51 seconds.
    timer->levelSeconds = 1.01f;
    Frames(1);  // the manager hides the panel at its start
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }, 3.0));
    EXPECT_TRUE(gm->endedByTimeUp);
    EXPECT_EQ(gm->ResultTitleText->text, "Time's up!");
    // One food and one hazard are put on the chef together, and both must stay untouched: no
    // score, no parent, no second end of the game.
    Ref<GameObject> food = DropOnChef("ChefBurger");
    Ref<GameObject> bomb = DropOnChef("ChefKnife");
    Frames(5);
    EXPECT_EQ(gm->Score(), 0);
    ASSERT_TRUE(food);
    EXPECT_FALSE(food->GetComponent<ObjectMove>()->stopMove);
    EXPECT_EQ(food->transform().parent(), nullptr);
    EXPECT_TRUE(bomb) << "a hazard is ignored too";
    EXPECT_FALSE(player->gameOver);
    EXPECT_EQ(CountLines("Gif - stopCapture"), 1);
}

TEST_F(ChefGameTest, WithAnAdvertTheResultsFollowItsClosing) {
    // The hub is made before the game scene and survives its loading, so the manager finds it when
    // the game ends.
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    LoadGame();
    // The level is shortened only once an advert is ready; otherwise the game could end first and
    // go straight to its results.
    ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
    timer->levelSeconds = 1.01f;
    // Set after frames have run, because the manager's start would clear it.
    gm->SetScore(3);
    ASSERT_TRUE(RunUntil([&] { return AdsNetwork::Get().showingInterstitial(); }, 3.0));
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(gm->ShareUI->activeSelf());

    // Closing the advert calls back at once, so the debug line and the flag are there before
    // another frame runs. The results wait for the next frame, which clears the flag.
    ASSERT_TRUE(AdsNetwork::Get().CloseAd());
    EXPECT_TRUE(Debug::Contains("afterad called in chef"));
    EXPECT_TRUE(gm->gameEndAfterAd) << "AfterAd only sets the flag";
    EXPECT_FALSE(PanelShown());

    Frames(1);
    EXPECT_FALSE(gm->gameEndAfterAd);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(gm->ShareUI->activeSelf());
    EXPECT_EQ(CountLines("GameEndAfterAd called in chef"), 1);
    // No best score was stored before, so 3 becomes the best and the notice is due.
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g2"), 3);
    EXPECT_EQ(gm->ResultScoreText->text, "3");
    EXPECT_EQ(gm->scoreManager->HighScoreText->text, "Highscore: 3");
    EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));

    EXPECT_FALSE(gm->HighScoreTextObject->activeSelf());
    // 62 frames are about 1.03 seconds, just past the notice's delay.
    Frames(62);
    EXPECT_TRUE(gm->HighScoreTextObject->activeSelf()) << "the notice comes a second later";
    Frames(60);
    EXPECT_EQ(CountLines("GameEndAfterAd called in chef"), 1);
}

TEST_F(ChefGameTest, WithoutAnAdvertTheResultsComeAtOnceWithoutTheFlag) {
    // Chosen before initAds, so the hub never gets an advert to show.
    AdsNetwork::SetMode(AdsFillMode::NoFill);
    PlayerPrefs::SetInt("highscore-g2", 9);
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    LoadGame();
    timer->levelSeconds = 1.01f;
    Frames(2);
    gm->SetScore(4);
    bool flagSeen = false;
    // -1 means not seen yet; each time is taken once, at the first frame that shows the change.
    double endTime = -1, resultsTime = -1;
    for (int i = 0; i < 180 && resultsTime < 0; ++i) {
        eng->Tick(1.0 / 60);
        // Checked after every tick, since a flag raised and cleared during the run would not show
        // at the end.
        flagSeen |= gm->gameEndAfterAd;
        if (gm->gameOver && endTime < 0) endTime = Time::timeSinceLevelLoad();
        if (PanelShown()) resultsTime = Time::timeSinceLevelLoad();
    }
    ASSERT_GE(resultsTime, 0);
    // The wait between the end and the results is the game's own delay, to within one frame.
    EXPECT_NEAR(resultsTime - endTime, GameManager::kEndDelay, 1.0 / 60 + 1e-4);
    EXPECT_FALSE(flagSeen);
    EXPECT_FALSE(AdsNetwork::Get().showingInterstitial());
    EXPECT_EQ(CountLines("afterad called in chef"), 0);
    EXPECT_EQ(CountLines("GameEndAfterAd called in chef"), 0);
    EXPECT_EQ(CountLines("ad not working"), 0);
    EXPECT_TRUE(gm->ShareUI->activeSelf());
    EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
    // 4 does not beat the stored 9: no notice.
    Frames(90);
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g2"), 9);
    EXPECT_FALSE(gm->HighScoreTextObject->activeSelf());
    EXPECT_EQ(gm->scoreManager->HighScoreText->text, "Highscore: 9");
}

TEST_F(ChefGameTest, TheTitleTakesTheLastScoreIntoTheBestAndShowsIt) {
    // The best is the larger of the carried and the stored score: 7 over nothing gives 7, 3
    // against 5 leaves 5, and -2 over nothing gives 0.
    const struct {
        int carried;
        int storedBefore;
        int best;
    } cases[] = {{0, 0, 0}, {7, 0, 7}, {3, 5, 5}, {5, 5, 5}, {-2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carried);
        PlayerPrefs::DeleteAll();
        // A stored 0 means that the key is left out, as on a first start.
        if (c.storedBefore) PlayerPrefs::SetInt("highscore-g2", c.storedBefore);
        PlayerPrefs::Save();
        // The score is class-wide, so setting it before the title loads acts like a game that has
        // just ended.
        GameManager::score = c.carried;
        Load(chef::kTitleScene);
        Frames(1);
        auto* label = eng->FindIncludingInactive("HighScoreText")->GetComponent<Text>();
        EXPECT_EQ(label->text, "HighScore: " + std::to_string(c.best));
        // The title resets the score once it has been taken over.
        EXPECT_EQ(GameManager::score, 0);
        // Saved at once: a fresh store read from the file sees it.
        PreferenceStore reread((dir / "prefs.json").string());
        EXPECT_EQ(reread.GetInt("highscore-g2", 0), c.best);
    }
}

TEST_F(ChefGameTest, TheTitlesChefAndPlayButtonStartTheGameAndTheGameKeepsTimeRunning) {
    eng->RegisterScene("HomeScene", [] {});
    Load(chef::kTitleScene);
    Frames(1);
    GameObject* chefSprite = eng->Find("OpenLevel");
    ASSERT_TRUE(chefSprite);
    auto* press = chefSprite->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(press->CanPress());
    press->Press();
    EXPECT_FLOAT_EQ(chefSprite->transform().localScale().x, 1.0f);
    // Slows time before the game scene starts, so that the later check for 1 proves the game
    // itself sets the scale back.
    Time::SetTimeScale(0.5f);
    // The first frame switches to the game scene; the second runs its start, which sets the time
    // scale and the sleep timeout.
    Frames(1);
    EXPECT_EQ(eng->activeSceneName(), chef::kGameScene);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    EXPECT_FALSE(Application::quitRequested());
    input->KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Application::quitRequested()) << "the back key quits from the game";
    Application::ClearQuit();
}

}  // namespace

/*
 * Plays the flappy scenes headless, ticking the engine by hand, and checks flapping, scoring,
 * tilt, obstacles, stored best scores and the ways a game ends. A test loads a scene, sets the
 * state it needs (velocity, score, stored preferences), lets frames pass, then reads the
 * components, the preferences or the log. LoadGame comes before the other helpers, since they work
 * on the manager, flyer and body it finds. The class-wide score and the preferences outlive a
 * scene change, so tests that loop over cases set them back for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FlappyFixture.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "games/flappy/FireFlappy.h"
#include "games/flappy/FlappyScenes.h"
#include "games/flappy/GameManagerFlappy.h"
#include "games/flappy/ObjectMoveFlappy.h"
#include "games/flappy/PlayerScriptFlappy.h"

using namespace engine;
using flappy::GameManagerFlappy;
using flappy::ObjectMoveFlappy;
using flappy::PlayerScriptFlappy;

namespace {

// Holds the manager, flyer and body of the game scene loaded last. A test that calls LoadGame
// again in a loop has all three replaced, so nothing kept from the previous round may be used
// through them.
class FlappyGameTest : public mugloo_test::FlappyFixture {
  protected:
    /// The game scene started; with `quiet`, its manager spawns nothing, so only the obstacles a
    /// test places are in the way.
    void LoadGame(bool quiet = true) {
        Load(flappy::kGameScene);
        gm = eng->FindObjectOfType<GameManagerFlappy>();
        player = eng->FindObjectOfType<PlayerScriptFlappy>();
        ASSERT_TRUE(gm && player);
        // Emptied before the first frame runs, so the manager has nothing to spawn from the start;
        // the spawn test passes false to keep the list.
        if (quiet) gm->objects.clear();
        Frames(1);
        body = player->rigidBody;
        ASSERT_TRUE(body);
    }
    /// Keeps the flyer where it is: no gravity, no motion.
    void Hover() {
        // Both are needed: without gravity alone the flyer would keep its present speed, and with
        // only the speed cleared it would start to fall again.
        body->gravityScale = 0;
        body->SetVelocity({0, 0});
    }
    /// An obstacle with its gap centred at height `y`, at `x`.
    GameObject* Obstacle(float x, float y) {
        return Instantiate(flappy::kObstacleTemplate, {x, y, 0});
    }
    /// Lets the flyer fall onto the ground and crash.
    void CrashOnTheGround() {
        // Needs gravity on the body, so a test that has called Hover must set gravityScale back
        // first. The 3 seconds are an upper limit; the wait ends at the crash.
        ASSERT_TRUE(RunUntil([&] { return player->dead; }, 3.0));
    }
    bool PanelShown() const { return gm->GameOverObject->activeSelf(); }

    Ref<GameManagerFlappy> gm;
    Ref<PlayerScriptFlappy> player;
    Ref<Rigidbody2D> body;
};

TEST_F(FlappyGameTest, ATapOnAnyColliderDoesNotFlapATapOnTheSkyDoes) {
    LoadGame();
    Hover();
    Ref<GameObject> obstacle = Obstacle(2, 0.5f);
    const Vec2 flyer = player->transform().position();
    GameObject* mute = eng->Find("OnClickVolume");
    ASSERT_TRUE(mute);
    // The points follow from the obstacle at (2, 0.5): the lower pipe is tapped 3 below the gap's
    // centre, at y = -2.5, and the cap 0.3 above the gap's upper edge. The sky comes first and
    // last, so the taps in between are shown not to have stopped flapping.
    const struct {
        const char* what;
        Vec2 point;
        bool flaps;
    } cases[] = {
        {"the sky", {-6, 3}, true},
        {"the lower pipe", {2, 0.5f - 3}, false},
        {"the upper pipe's cap", {2.5f, 0.5f + flappy::kGapHeight / 2 + 0.3f}, false},
        {"the score trigger in the gap", {2, 0.5f}, false},
        {"the flyer itself", flyer, false},
        {"the ground", {0, -4.5f}, false},
        {"the mute button", mute->transform().position(), false},
        {"the sky again", {5, 3}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The obstacle drifts left while frames run, so it goes back to x = 2 before each tap;
        // otherwise the later points would miss it.
        obstacle->transform().SetPosition({2, 0.5f, 0});
        body->SetVelocity({0, 0});
        TapWorld(c.point);
        Frames(2);
        // With gravity off and the speed just cleared, an upward speed above 1 can only come from
        // a flap of this round.
        EXPECT_EQ(body->velocity().y > 1.0f, c.flaps) << "vy " << body->velocity().y;
        EXPECT_FALSE(player->dead);
    }
    // The press on the mute button reached it.
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 1);

    // Space flaps; once crashed, nothing does.
    body->SetVelocity({0, 0});
    input->KeyDown(KeyCode::Space);
    Frames(2);
    input->KeyUp(KeyCode::Space);
    EXPECT_GT(body->velocity().y, 1.0f);
    // Set by hand instead of crashing, so no knock-back moves the body and its vertical speed must
    // stay exactly 0.
    player->dead = true;
    body->SetVelocity({0, 0});
    TapWorld({-6, 3});
    Frames(2);
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
}

TEST_F(FlappyGameTest, OneGapScoresOneEvenWhenBothCollidersTouchItsTrigger) {
    // Drifting through the gap, or appearing right on the flyer so that its head and its jet
    // pack touch the trigger in the same step.
    const struct {
        const char* how;
        float x;
    } cases[] = {{"drifting through", -1.0f}, {"appearing on the flyer", flappy::kFlyerX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        flappy::GameManagerFlappy::score = 0;
        LoadGame();
        Hover();
        const float y = player->transform().position().y;
        Ref<GameObject> obstacle = Obstacle(c.x, y);
        // A Ref turns false once its object is destroyed, which is how the check below sees the
        // trigger go while the obstacle itself may remain.
        Ref<GameObject> trigger = &obstacle->transform().Find("ScoreTrigger")->gameObject();
        // The obstacle passes the flyer completely (and may be gone at the left).
        Frames(100);
        if (obstacle) {
            // Half a pipe (0.9) plus the flyer's tail (0.7): left of this, the obstacle's right
            // edge is behind the flyer, so the whole gap has gone by.
            EXPECT_LT(obstacle->transform().position().x, flappy::kFlyerX - 0.9f - 0.7f);
        }
        EXPECT_EQ(gm->Score(), 1);
        EXPECT_EQ(gm->scoreLabel->text, "1");
        EXPECT_FALSE(trigger) << "the score trigger is destroyed";
        EXPECT_FALSE(player->dead) << "the gap is wide enough for the flyer";
    }
}

TEST_F(FlappyGameTest, TheTiltMovesThreeUpAndPointSixDownAFrameWithinItsRange) {
    LoadGame();
    float prev = player->birdRotation.z;
    bool sawTop = false, sawBottom = false, sawUpStep = false, sawDownStep = false;
    GameObject* burner = player->Burner1;
    // Flaps fall on frames 0, 40 and so on to 240, seven in all; the frames after that are the
    // long fall. Going from 15 down to -5 at 0.6 a frame takes 34 falling frames, so short dips
    // alone might not reach the lower end.
    for (int f = 0; f < 400; ++f) {
        // A flap every 40 frames, and a long fall at the end; the flyer must not crash.
        const bool flap = f % 40 == 0 && f < 280;
        if (flap) input->KeyDown(KeyCode::Space);
        eng->Tick(1.0 / 60);
        if (flap) input->KeyUp(KeyCode::Space);
        if (player->dead) break;
        const bool rising = body->velocity().y > 0;
        // The direction is taken from the speed after the tick. From 14 a rising frame gives 15,
        // not 17, and from -4.8 a falling one gives -5, not -5.4.
        const float expected = std::clamp(prev + (rising ? 3.0f : -0.6f), -5.0f, 15.0f);
        const float z = player->birdRotation.z;
        ASSERT_NEAR(z, expected, 1e-4) << "frame " << f;
        // Compared without wrapping, so a tilt of -5 must read back as -5 and not as 355.
        ASSERT_NEAR(player->PlayerObject->transform().localEulerAngles().z, z, 1e-4);
        ASSERT_EQ(burner->activeSelf(), rising) << "frame " << f;
        // The clamp yields the limits exactly, so == is enough here. The two step flags count only
        // full steps, which shows that the tilt really moves and does not just rest at a limit.
        sawTop |= z == 15.0f;
        sawBottom |= z == -5.0f;
        sawUpStep |= std::fabs(z - prev - 3.0f) < 1e-4f;
        sawDownStep |= std::fabs(z - prev + 0.6f) < 1e-4f;
        prev = z;
    }
    EXPECT_TRUE(sawTop && sawBottom && sawUpStep && sawDownStep);
}

TEST_F(FlappyGameTest, AFlameShownStaysThreeTenthsOfASecondThenHidesItself) {
    LoadGame();
    Hover();
    player->SetEnabled(false);  // nothing shows the flames again
    GameObject* flame = player->Burner1;
    // Hidden for a frame first, so that the flame's time starts anew at a moment the test knows.
    flame->SetActive(false);
    Frames(1);
    const double shownAt = Time::timeAsDouble();
    flame->SetActive(true);
    double hiddenAt = -1;
    // At most 60 ticks of 0.01 s, 0.6 s in all; hiddenAt stays -1 if the flame never hides, and
    // the assertion after the loop then fails.
    for (int i = 0; i < 60 && hiddenAt < 0; ++i) {
        eng->Tick(0.01);
        if (!flame->activeSelf()) hiddenAt = Time::timeAsDouble();
    }
    ASSERT_GT(hiddenAt, 0);
    EXPECT_GT(hiddenAt - shownAt, flappy::FireFlappy::kFlashSeconds);
    EXPECT_LT(hiddenAt - shownAt, flappy::FireFlappy::kFlashSeconds + 0.03);
}

TEST_F(FlappyGameTest, ObstaclesComeEveryTwoSecondsDriftAndGoAtTheLeftEvenAfterTheCrash) {
    LoadGame(false);
    Hover();
    // The end of the game is forced while the flyer hovers, so the whole run below happens after
    // it and spawning must go on regardless.
    player->dead = true;
    gm->GameOver();
    std::vector<double> spawnTimes;
    std::vector<Ref<GameObject>> seen;
    // Eight seconds take in the spawns at 1, 3, 5 and 7 s and stop before one at 9 s.
    for (int f = 0; f < 60 * 8; ++f) {
        const int before = gm->createdObjects;
        eng->Tick(1.0 / 60);
        if (gm->createdObjects == before) continue;
        spawnTimes.push_back(Time::timeSinceLevelLoad());
        // The counter tells only that something was spawned in this tick; the new obstacle is the
        // one not yet in `seen`, and its position is checked while it is still fresh.
        for (auto* move : eng->FindObjectsOfType<ObjectMoveFlappy>()) {
            bool known = false;
            for (auto& s : seen) known |= s.get() == &move->gameObject();
            if (known) continue;
            const Vec3 p = move->transform().position();
            EXPECT_GE(p.y, GameManagerFlappy::kMinGapY);
            EXPECT_LE(p.y, GameManagerFlappy::kMaxGapY);
            EXPECT_LE(p.x, GameManagerFlappy::kSpawnX);
            // The obstacle may already have drifted in the tick that made it: up to two steps of
            // 0.05 are allowed, plus a little for rounding.
            EXPECT_GT(p.x, GameManagerFlappy::kSpawnX - 0.05f * 2 - 1e-4f);
            EXPECT_FLOAT_EQ(p.z, 0);
            seen.push_back(&move->gameObject());
        }
    }
    ASSERT_EQ(spawnTimes.size(), 4u) << "at 1, 3, 5 and 7 s, after the game has ended";
    for (size_t i = 0; i < spawnTimes.size(); ++i)
        EXPECT_NEAR(spawnTimes[i], 1.0 + 2.0 * static_cast<double>(i), 1.0 / 60 + 1e-4);

    // One physics step moves an obstacle 0.05 to the left; at -7.5 or less it goes.
    const struct {
        float x;
        bool gone;
    } cases[] = {{-7.4f, false}, {-7.45f, true}, {-7.5f, true}, {0.0f, false}};
    // No more spawns from here on, so only the placed obstacles matter. A tick of 0.02 is one
    // physics step: -7.4 moves to -7.45 and stays, -7.45 reaches -7.5 and goes.
    gm->objects.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Ref<GameObject> o = Obstacle(c.x, 4);
        eng->Tick(0.02);
        EXPECT_EQ(!o, c.gone);
        if (o) {
            EXPECT_NEAR(o->transform().position().x, c.x - 0.05f, 1e-5);
            Destroy(o.get());
            eng->Tick(0.02);
        }
    }
}

// After a restart the title shows the stored best, also when the run that reached it ended
// without coming back to the title (so only the best-score key holds it).
TEST_F(FlappyGameTest, TheTitleShowsTheStoredBestAfterARestart) {
    const struct {
        int scoreKey;  // 0: no key
        int bestKey;
        // The larger of the two keys, whichever holds it: 3 and 9 show 9 in either order, and with
        // neither key the title shows 0.
        int shown;
    } cases[] = {{0, 7, 7}, {7, 0, 7}, {3, 9, 9}, {9, 3, 9}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scoreKey) + "/" + std::to_string(c.bestKey));
        PlayerPrefs::DeleteAll();
        if (c.scoreKey) PlayerPrefs::SetInt("Score", c.scoreKey);
        if (c.bestKey) PlayerPrefs::SetInt("highscore-g1", c.bestKey);
        GameManagerFlappy::score = 0;  // a fresh start
        Load(flappy::kTitleScene);
        Frames(1);
        EXPECT_EQ(eng->Find("bestScoreLabel")->GetComponent<TextMesh>()->text,
                  "HighScore: " + std::to_string(c.shown));
        // A missing "Score" key reads as 0, so the case 0/7 also shows that the best is not copied
        // into "Score".
        EXPECT_EQ(PlayerPrefs::GetInt("Score"), c.scoreKey) << "showing changes nothing stored";
    }
}

TEST_F(FlappyGameTest, TheScoreGoesToTheBestOnlyWhenItBeatsItAndACrashAtZeroStoresNothing) {
    // A score of 3 against a best of 5 leaves 5 and gives no notice; 6 against 5 stores 6 with the
    // notice; 0 without a best must not even create the key.
    const struct {
        int score;
        int storedBest;  // 0: no key
        int best;
        bool notice;
    } cases[] = {{0, 0, 0, false}, {3, 0, 3, true}, {3, 5, 5, false}, {6, 5, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        PlayerPrefs::DeleteAll();
        if (c.storedBest) {
            PlayerPrefs::SetInt("highscore-g1", c.storedBest);
            PlayerPrefs::SetInt("Score", c.storedBest);
        }
        // Written out now, so that the file read at the end of the round starts from this case's
        // values and not from the previous one's.
        PlayerPrefs::Save();
        LoadGame();
        gm->SetScore(c.score);
        CrashOnTheGround();
        EXPECT_TRUE(player->animator->GetBool("GameOver"));
        Frames(2);  // a frame of 1/60 s need not hold a physics step
        EXPECT_LT(body->velocity().x, -1.0f) << "knocked back";
        EXPECT_FALSE(gm->InGameUIObject->activeSelf());
        EXPECT_FALSE(gm->audioController->audioSource->isPlaying());
        ASSERT_TRUE(RunUntil([&] { return PanelShown(); }, 1.0));
        EXPECT_EQ(gm->ResultScoreText->text, std::to_string(c.score));
        // The notice follows the panel by a second, about 60 frames; waiting 70 makes its absence
        // in the other cases mean something.
        Frames(70);
        EXPECT_EQ(gm->HighScoreTextObject->activeSelf(), c.notice);
        EXPECT_EQ(PlayerPrefs::HasKey("highscore-g1"), c.best > 0);
        EXPECT_EQ(PlayerPrefs::GetInt("highscore-g1"), c.best);

        // The title menu takes the last score into "Score" and clears it.
        Load(flappy::kTitleScene);
        Frames(1);
        auto* last = eng->Find("scoreLabel")->GetComponent<TextMesh>();
        auto* best = eng->Find("bestScoreLabel")->GetComponent<TextMesh>();
        // For 3 against 5 the label reads "Score: 3" while the "Score" key stays at 5, as the
        // checks below require: the label shows the last run, the key keeps the higher value.
        EXPECT_EQ(last->text, "Score: " + std::to_string(c.score));
        EXPECT_EQ(best->text, "HighScore: " + std::to_string(c.best));
        EXPECT_EQ(GameManagerFlappy::score, 0);
        EXPECT_EQ(PlayerPrefs::HasKey("Score"), c.best > 0);
        // A second store reads the file itself, so values held only in memory would not pass.
        PreferenceStore reread((dir / "prefs.json").string());
        EXPECT_EQ(reread.GetInt("Score", 0), c.best) << "saved at once";
    }
}

TEST_F(FlappyGameTest, WithAnAdvertTheResultsFollowItsClosing) {
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    LoadGame();
    // The advert has to be ready before the crash, or the game would end the way it does without
    // one.
    ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
    Hover();
    gm->SetScore(4);
    body->gravityScale = 1;
    CrashOnTheGround();
    ASSERT_TRUE(RunUntil([&] { return AdsNetwork::Get().showingInterstitial(); }, 1.0));
    EXPECT_EQ(CountLines("Gif - stopCapture"), 1);
    EXPECT_FALSE(PanelShown());

    ASSERT_TRUE(AdsNetwork::Get().CloseAd());
    EXPECT_TRUE(Debug::Contains("afterad called in flappy"));
    EXPECT_TRUE(gm->gameEndAfterAd) << "AfterAd only sets the flag";
    EXPECT_FALSE(PanelShown());
    // The flag is taken up by the next frame, which clears it and shows the results; the log count
    // at the end shows that this happens just once.
    Frames(1);
    EXPECT_FALSE(gm->gameEndAfterAd);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(CountLines("GameEndAfterAd called in flappy"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g1"), 4);
    EXPECT_EQ(gm->scoreManager->HighScoreText->text, "Highscore: 4");
    EXPECT_EQ(CountLines("Gif - PreviewCapture"), 1);
    EXPECT_FALSE(gm->HighScoreTextObject->activeSelf());
    // Two frames more than a second, enough for the notice that was still hidden just above.
    Frames(62);
    EXPECT_TRUE(gm->HighScoreTextObject->activeSelf()) << "the notice comes a second later";
    EXPECT_EQ(CountLines("GameEndAfterAd called in flappy"), 1);
}

TEST_F(FlappyGameTest, WithoutAnAdvertTheResultsComeHalfASecondAfterTheCrashWithoutTheFlag) {
    AdsNetwork::SetMode(AdsFillMode::NoFill);
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    LoadGame();
    gm->SetScore(2);
    bool flagSeen = false;
    double crashTime = -1, resultsTime = -1;
    for (int i = 0; i < 240 && resultsTime < 0; ++i) {
        eng->Tick(1.0 / 60);
        // Looked at after every tick, since a flag that is set and cleared again in between would
        // not show at the end.
        flagSeen |= gm->gameEndAfterAd;
        if (player->dead && crashTime < 0) crashTime = Time::timeSinceLevelLoad();
        if (PanelShown()) resultsTime = Time::timeSinceLevelLoad();
    }
    ASSERT_GE(crashTime, 0);
    ASSERT_GE(resultsTime, 0);
    // Both times are read at the end of a tick, so their difference can be off from the delay by
    // up to one frame.
    EXPECT_NEAR(resultsTime - crashTime, GameManagerFlappy::kEndDelay, 1.0 / 60 + 1e-4);
    EXPECT_FALSE(flagSeen);
    EXPECT_FALSE(AdsNetwork::Get().showingInterstitial());
    EXPECT_EQ(CountLines("afterad called in flappy"), 0);
    EXPECT_EQ(CountLines("GameEndAfterAd called in flappy"), 0);
    EXPECT_EQ(CountLines("Gif - stopCapture"), 1);
    EXPECT_EQ(CountLines("Gif - PreviewCapture"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g1"), 2);
    EXPECT_EQ(CountLines("gamesettings is null"), 0);
}

TEST_F(FlappyGameTest, WithoutTheHubTheGameStillEndsWithItsResults) {
    LoadGame();
    // The missing hub is logged once while the game starts; the crash must still lead to the
    // panel.
    EXPECT_EQ(CountLines("gamesettings is null"), 1);
    CrashOnTheGround();
    EXPECT_TRUE(RunUntil([&] { return PanelShown(); }, 1.0));
}

TEST_F(FlappyGameTest, TheTitleStartsTheGameAndTheGameKeepsItsScreenAndQuitsOnBack) {
    eng->RegisterScene("HomeScene", [] {});
    Load(flappy::kTitleScene);
    Frames(1);
    EXPECT_NEAR(Renderer::Current()->sceneAspect(), 1.6f, 1e-6);
    GameObject* flyer = eng->Find("OpenLevelFlappy");
    ASSERT_TRUE(flyer);
    TapWorld(flyer->transform().position());
    // TapWorld returns right after the release, before another tick, so the flyer still has its
    // pressed size here and regains its full size in the next frame.
    EXPECT_FLOAT_EQ(flyer->transform().localScale().x, 0.9f) << "pressed";
    Frames(1);
    EXPECT_FLOAT_EQ(flyer->transform().localScale().x, 1.0f) << "released";
    // Slowed on purpose before the game scene loads, to see that the game sets the time scale back
    // to 1.
    Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_EQ(eng->activeSceneName(), flappy::kGameScene);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Camera::main()->aspect, 1.6f);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    // The 16:10 shape in whole numbers, free of rounding: at 320 x 200 both sides are 3200.
    EXPECT_EQ(Screen::width() * 10, Screen::height() * 16);

    // The flyer's way back is "MainMenu": the flappy title menu again.
    eng->FindObjectOfType<PlayerScriptFlappy>()->BackToMain();
    Frames(1);
    EXPECT_EQ(eng->activeSceneName(), flappy::kBackToMainScene);
    EXPECT_TRUE(eng->Find("OpenLevelFlappy"));
    EXPECT_TRUE(eng->Find("bestScoreLabel"));

    Load(flappy::kGameScene);
    Frames(1);
    EXPECT_FALSE(Application::quitRequested());
    input->KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Application::quitRequested()) << "the back key quits from the game";
}

}  // namespace

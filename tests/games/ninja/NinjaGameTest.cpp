/*
 * Plays the ninja run headless, stepping the engine frame by frame, and checks what taps, keys,
 * coins, enemies, the clock, the advert and the block generator do to the run's state. A game test
 * loads the scene with LoadGame, which fills the fixture's pointers, then usually lands the ninja
 * and spends its first tap in StartRun before acting. From there it sets fields such as speed or
 * secondLeft directly and counts frames at 60 a second, so most delays are checked from both sides
 * of their moment. Sounds are read from the fixture's list of played clips. The generator tests
 * build small generators by hand, or walk the camera past thousands of blocks, and call the
 * generator's methods themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "NinjaFixture.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/GifPreviewPlayer.h"
#include "engine/services/GifRecorder.h"
#include "engine/ui/Text.h"
#include "games/ninja/DestroyObject.h"
#include "games/ninja/ObstacleController.h"
#include "games/ninja/Tiling.h"
#include "games/ninja/UIManager.h"

using namespace engine;
using ninja::DestroyObject;
using ninja::GameManagerNinjaRun;
using ninja::GameState;
using ninja::ObstacleController;
using ninja::PlayerController;

namespace ninja_game_test {

// Shorthands for the game tests. They go through gm, player and played, so LoadGame has to come
// first in each test and again in each case of a loop.
class NinjaGameTest : public mugloo_test::NinjaFixture {
  protected:
    // Looked up through gm at each call, so after a reload it gives the new scene's timer. Do not
    // hold the reference across a LoadGame.
    ninja::Timer& timer() { return *gm->timer; }
    bool PanelShown() const { return gm->GameOverObject && gm->GameOverObject->activeSelf(); }
    /// Starts the run with a slash at nothing and waits for the slash to end.
    void StartRun() {
        // The ninja has to be on the ground here, because a right tap in the air starts no slash.
        // A right tap rather than a left one keeps it there, with both its jumps unused.
        Land();
        TapRight();
        ASSERT_FALSE(player->isTutorialMode);
        // A third of a second. The ninja is running by now, so read its position after StartRun,
        // not before.
        Frames(20);
        // Drops the slash that started the run, and in a loop also the sounds of the case before,
        // so the counts in each case begin at zero.
        played.clear();
    }
    // Counts since the last clear. Clips that Role does not know are listed as "?" and match no
    // role asked for here.
    int Played(const std::string& role) const {
        return static_cast<int>(std::count(played.begin(), played.end(), role));
    }
};

// The first tap both ends the tutorial and acts as a normal tap: on the left it jumps and leaves
// the enemy alive, on the right it slashes the enemy 1.5 ahead and scores 1.
TEST_F(NinjaGameTest, BeforeTheFirstTapTheNinjaStandsAndTheClockWaitsTheTapStartsAndActs) {
    const struct {
        const char* what;
        float x;  // viewport x of the first tap
        bool jumps, slashes;
    } cases[] = {
        {"left half", 0.2f, true, false},
        {"right half", 0.8f, false, true},
    };
    // Each case reloads the scene, since the tutorial state under test is gone after one tap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGame();
        Land();
        // A Ref turns false once its object is destroyed, so the later check on it also shows that
        // a slashed enemy is still in the scene right after the tap.
        Ref<GameObject> enemy = ObstacleAhead(ninja::kEnemyTemplate, 1.5f);
        Frames(60);
        EXPECT_NEAR(PlayerPos().x, 0, 0.01f) << "no run before the first tap";
        EXPECT_FALSE(timer().timerStarted);
        EXPECT_FLOAT_EQ(timer().secondLeft, timer().levelSeconds) << "no countdown either";
        EXPECT_TRUE(player->isTutorialMode);

        Tap(c.x);
        EXPECT_FALSE(player->isTutorialMode);
        EXPECT_TRUE(timer().timerStarted);
        EXPECT_TRUE(sounds->musicWanted) << "the music starts with the run";
        // Tap has already run two frames, so gravity has taken a little off the jump. The limit of
        // 5 lies well between that speed and standing still.
        EXPECT_EQ(player->body()->velocity().y > 5, c.jumps);
        ASSERT_TRUE(enemy);
        EXPECT_EQ(enemy->GetComponent<ObstacleController>()->isDied, c.slashes);
        EXPECT_EQ(scores->Score, c.slashes ? 1 : 0);
        if (c.slashes) {
            // The slashed enemy no longer stops the ninja, which now runs.
            Frames(30);
            // The ninja started at 0 and the enemy stands at 1.5, so being past 3 half a second
            // later means it ran through the dead enemy.
            EXPECT_GT(PlayerPos().x, 3.0f);
            EXPECT_FALSE(player->isLose);
            EXPECT_LT(timer().secondLeft, timer().levelSeconds);
        }
    }
}

// Follows canDoubleJump through one flight: true after the jump from the ground, false after the
// one in the air, and a further tap then changes nothing until the ninja has landed.
TEST_F(NinjaGameTest, InTheAirARightTapDoesNothingAndAThirdJumpIsRefused) {
    LoadGame();
    StartRun();
    player->speed = 0;  // jumps on the spot, to land on the same block
    TapLeft();          // from the ground
    EXPECT_GT(player->body()->velocity().y, 10);
    EXPECT_TRUE(player->canDoubleJump);
    // Six frames take the ninja clear of the ground. The assert after them matters, because a
    // grounded ninja would slash at the next tap and the test would check the wrong case.
    Frames(6);
    ASSERT_FALSE(player->isGrounded);
    auto* anim = player->GetComponent<Animator>();

    TapRight();
    EXPECT_FALSE(anim->IsInState("Ninja_slash")) << "no slash in the air";
    EXPECT_EQ(Played("slash"), 0);

    Frames(6);
    TapLeft();  // the second jump, in the air
    EXPECT_FALSE(player->canDoubleJump);
    Frames(8);
    ASSERT_FALSE(player->isGrounded);
    // Read just before the tap. Over the tap's two frames gravity alone lowers this speed, while
    // an accepted jump would raise it, so a lower value afterwards proves the refusal.
    const float before = player->body()->velocity().y;
    TapLeft();  // a third: refused
    EXPECT_LT(player->body()->velocity().y, before) << "still falling back under gravity";
    EXPECT_EQ(Played("jump"), 2);

    // Landed, it may jump again.
    ASSERT_TRUE(RunUntil([&] { return player->isGrounded; }, 3.0));
    Frames(2);
    TapLeft();
    EXPECT_EQ(Played("jump"), 3);
}

// The left arrow is the counter-example: it must neither jump nor slash. StartRun begins the run
// with a tap, so the key under test is not also the one that ends the tutorial.
TEST_F(NinjaGameTest, OnTheDesktopSpaceOrUpJumpsAndRightOrXSlashes) {
    const struct {
        KeyCode key;
        bool jumps;
    } cases[] = {{KeyCode::Space, true},
                 {KeyCode::UpArrow, true},
                 {KeyCode::RightArrow, false},
                 {KeyCode::X, false},
                 {KeyCode::LeftArrow, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        LoadGame();
        StartRun();
        player->speed = 0;
        // The key is held through one tick and released before the next, the same rhythm as Tap.
        input->KeyDown(c.key);
        eng->Tick(1.0 / 60);
        input->KeyUp(c.key);
        eng->Tick(1.0 / 60);
        EXPECT_EQ(Played("jump"), c.jumps ? 1 : 0);
        EXPECT_EQ(Played("slash"), c.key == KeyCode::RightArrow || c.key == KeyCode::X ? 1 : 0);
    }
}

TEST_F(NinjaGameTest, ACoinAtFourTenthsOfASecondLeftBringsTheClockToTwoPointFour) {
    LoadGame();
    StartRun();
    // 0.4 s is 24 frames and the test runs 31 more, so without the added two seconds the time
    // would be out before the last check.
    timer().secondLeft = 0.4f;
    // Placed on the ninja itself, so the next frame already picks it up. The bonus has to count at
    // that moment, not when the coin has flown to the clock.
    Ref<GameObject> coin = Instantiate(ninja::kCoinTemplate, PlayerPos());
    Frames(1);
    // 0.4 + 2 = 2.4, less the frame or so that the clock has counted down meanwhile, hence a
    // tolerance of two frames.
    EXPECT_NEAR(timer().secondLeft, 2.4f, 2.0f / 60);
    EXPECT_EQ(Played("coin"), 1);
    EXPECT_TRUE(Debug::Contains("distance is "));
    Frames(30);
    EXPECT_FALSE(coin) << "it flies to the clock and goes";
    EXPECT_FALSE(player->isLose) << "0.4 s later the clock still runs";
}

TEST_F(NinjaGameTest, ATimeOutRunsTheGameOverFirstThenShowsTimeUpAndHidesTheNinja) {
    LoadGame();
    StartRun();
    std::vector<std::string> order;
    auto died = PlayerController::PlayerDied.Subscribe(*gm, [&] { order.push_back("died"); });
    // The state is read inside the handler, at the moment the event is raised. Checking after the
    // run could not tell whether the game over and its panel came before the time-out or after it.
    auto timeOut = PlayerController::PlayerGameTimeOut.Subscribe(*gm, [&] {
        order.push_back(gm->GameState() == GameState::GameOver && PanelShown()
                            ? "time out after the game over"
                            : "time out first");
    });
    auto* ui = eng->FindObjectOfType<ninja::UIManager>();
    ASSERT_TRUE(ui && ui->timeUpText);
    EXPECT_FALSE(ui->timeUpText->gameObject().activeSelf());

    // Just under two frames (2/60 is about 0.033), so the clock runs out almost at once.
    timer().secondLeft = 0.03f;
    ASSERT_TRUE(RunUntil([&] { return gm->GameState() == GameState::GameOver; }, 1.0));
    EXPECT_EQ(order, (std::vector<std::string>{"died", "time out after the game over"}));
    EXPECT_TRUE(PanelShown()) << "without a hub the panel comes at once";
    EXPECT_TRUE(ui->timeUpText->gameObject().activeSelf());
    EXPECT_FALSE(timer().timerStarted);
    EXPECT_EQ(GameManagerNinjaRun::GameCount, 1);
    EXPECT_TRUE(player->gameObject().activeSelf()) << "the ninja leaves 0.3 s later";
    EXPECT_TRUE(sounds->musicWanted) << "the music stops 1 s later";

    // 21 frames are 0.35 s, past the ninja's 0.3 s. The 45 that follow make 1.1 s in all, past the
    // music's 1 s.
    Frames(21);
    EXPECT_FALSE(player->gameObject().activeSelf());
    Frames(45);
    EXPECT_FALSE(sounds->musicWanted);
    // Asked again after the delayed steps, as none of them may count a second game over.
    EXPECT_EQ(GameManagerNinjaRun::GameCount, 1);
}

TEST_F(NinjaGameTest, TheBestScoreIsStoredTheMomentItIsBeaten) {
    // Stored before the scene loads, because the score manager takes over the best at that point.
    PlayerPrefs::SetInt("highscore-g7", 2);
    LoadGame();
    EXPECT_EQ(scores->HighScore, 2);
    const struct {
        int score, best;
        bool newBest;
    } steps[] = {{1, 2, false}, {2, 2, false}, {3, 3, true}, {4, 4, true}};
    for (const auto& s : steps) {
        // One point a step, so the rows depend on each other and must stay in order. With a best
        // of 2, reaching 2 is no new best; 3 is the first score that beats it.
        scores->AddScore(1);
        SCOPED_TRACE(s.score);
        EXPECT_EQ(scores->Score, s.score);
        EXPECT_EQ(scores->HighScore, s.best);
        EXPECT_EQ(scores->HasNewHighScore, s.newBest);
        EXPECT_EQ(PlayerPrefs::GetInt("highscore-g7"), s.best) << "stored at once";
    }
    // A new scene resets the run's score but keeps the best; a lower score is no new best.
    Load(ninja::kGameScene);
    Frames(1);
    // Instance() is asked here because the fixture's scores still refers to the manager of the
    // scene that was just replaced.
    ASSERT_TRUE(ninja::ScoreManagerNinja::Instance());
    EXPECT_EQ(ninja::ScoreManagerNinja::Instance()->Score, 0);
    EXPECT_EQ(ninja::ScoreManagerNinja::Instance()->HighScore, 4);
    ninja::ScoreManagerNinja::Instance()->AddScore(1);
    EXPECT_FALSE(ninja::ScoreManagerNinja::Instance()->HasNewHighScore);
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g7"), 4);
}

// Both ways end the run, but differently: a slash sets isWrongKill, gives one hit sound and leaves
// the ninja out of its dying animation, while a collision plays that animation and gives two hit
// sounds.
TEST_F(NinjaGameTest, SlashingOrTouchingATeammateEndsTheRunWithoutScore) {
    const struct {
        const char* what;
        float dx;    // where the teammate stands ahead of the ninja
        bool slash;  // slash it, or run into it
        bool wrongKill;
        int hits;  // hit sounds
    } cases[] = {
        {"slashed", 1.5f, true, true, 1},
        {"touched", 4.0f, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGame();
        StartRun();
        Ref<GameObject> mate = ObstacleAhead(ninja::kTeammateTemplate, c.dx);
        Frames(1);
        if (c.slash) TapRight();
        ASSERT_TRUE(RunUntil([&] { return player->isLose; }, 1.0));
        // Half a second more, so that a late extra hit sound or a second game over would show in
        // the counts below.
        Frames(30);
        EXPECT_EQ(gm->GameState(), GameState::GameOver);
        EXPECT_EQ(player->isWrongKill, c.wrongKill);
        EXPECT_EQ(player->GetComponent<Animator>()->IsInState("Ninja_die"), !c.wrongKill);
        EXPECT_EQ(scores->Score, 0);
        EXPECT_EQ(Played("hit"), c.hits);
        ASSERT_TRUE(mate);
        EXPECT_TRUE(mate->GetComponent<ObstacleController>()->isDied);
        EXPECT_EQ(GameManagerNinjaRun::GameCount, 1) << "one game over";
        // GameCount belongs to the class and outlives the scene. LoadGame does not reset it, so
        // without this line the second case would find 2.
        GameManagerNinjaRun::GameCount = 0;
    }
}

TEST_F(NinjaGameTest, RunningIntoAnEnemyOrOntoTheDeathPlaneKills) {
    const struct {
        const char* what;
        bool enemy;
    } cases[] = {{"an enemy", true}, {"the death plane", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGame();
        StartRun();
        // The enemy stands 4 ahead and no tap follows, so the ninja runs into it. In the other
        // case the ninja is put straight down at y = -4.5, keeping its x, to meet the death plane.
        if (c.enemy)
            ObstacleAhead(ninja::kEnemyTemplate, 4.0f);
        else
            player->transform().SetPosition({PlayerPos().x, -4.5f, 0});
        ASSERT_TRUE(RunUntil([&] { return player->isLose; }, 1.5));
        Frames(40);
        EXPECT_EQ(gm->GameState(), GameState::GameOver);
        EXPECT_TRUE(player->GetComponent<Animator>()->IsInState("Ninja_die"));
        EXPECT_NEAR(player->body()->velocity().x, 0, 0.01f) << "the dead ninja stops";
    }
}

TEST_F(NinjaGameTest, AnEnemyTheNinjaHasPassedChasesFromHalfAUnitPast) {
    LoadGame();
    StartRun();
    // Created far from the ninja, so it takes no part until the loop places it. The frame that
    // follows lets it find the player, from which Attack measures.
    GameObject* enemy = Instantiate(ninja::kEnemyTemplate, {100, 50, 0});
    Frames(1);
    auto* oc = enemy->GetComponent<ObstacleController>();
    ASSERT_TRUE(oc->player);
    const struct {
        float past;  // the ninja's x minus the enemy's
        bool chases;
    } cases[] = {{-1.0f, false}, {0.4f, false}, {0.5f, false}, {0.6f, true}, {3.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.past);
        const Vec3 at{PlayerPos().x - c.past, PlayerPos().y, 0};
        // Position and turn are set afresh for each row, because a chase changes both.
        enemy->transform().SetPosition(at);
        enemy->transform().SetEulerAngles({0, 0, 0});
        // Called directly, with no tick in the loop: the ninja stays where it is and exactly one
        // step is measured. At 0.6 past, the enemy moves 0.18 towards it; at 3.0 past, 0.9; at
        // exactly 0.5 it does not move yet.
        oc->Attack();
        const float x = enemy->transform().position().x;
        if (c.chases) {
            EXPECT_NEAR(x, at.x + 0.3f * c.past, 1e-3f) << "30 % of the way each frame";
            EXPECT_NEAR(enemy->transform().eulerAngles().y, 180, 1e-3f) << "turned round";
        } else {
            EXPECT_FLOAT_EQ(x, at.x);
            EXPECT_FLOAT_EQ(enemy->transform().eulerAngles().y, 0);
        }
    }
}

TEST_F(NinjaGameTest, ACoinGoesAfterItsLifetimeAndEveryCoinGoesAtTheGameOver) {
    LoadGame();
    for (float life : {1.0f, ninja::kCoinLifetime}) {
        SCOPED_TRACE(life);
        // At y = 40 the coin is out of the ninja's reach, so its age alone can remove it.
        Ref<GameObject> coin = Instantiate(ninja::kCoinTemplate, {PlayerPos().x, 40, 0});
        coin->GetComponent<DestroyObject>()->destroyTime = life;
        const int frames = static_cast<int>(std::lround(life * 60));
        // Three frames short of the lifetime, then three beyond it: for 1 s the coin must exist at
        // frame 57 and be gone at frame 63.
        Frames(frames - 3);
        EXPECT_TRUE(coin);
        Frames(6);
        EXPECT_FALSE(coin);
    }
    // This coin keeps the template's own lifetime and is two frames old at the game over, so age
    // cannot be what removes it.
    Ref<GameObject> coin = Instantiate(ninja::kCoinTemplate, {PlayerPos().x, 40, 0});
    Frames(2);
    gm->GameOver();
    Frames(1);
    EXPECT_FALSE(coin);
}

TEST_F(NinjaGameTest, WithAnAdvertThePanelFollowsItsClosingAndTheGifPlaysWhenReady) {
    shell::GameSettings* hub = AddHub();
    // The hub and its adverts are set up before the scene, and the test waits for an advert to be
    // available before the run starts. Without a hub the panel would come at once and there would
    // be nothing to wait for.
    hub->initAds();
    LoadGame();
    ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
    StartRun();
    Frames(30);
    ObstacleAhead(ninja::kEnemyTemplate, 3.0f);
    ASSERT_TRUE(RunUntil([&] { return AdsNetwork::Get().showingInterstitial(); }, 2.0));
    EXPECT_FALSE(PanelShown());
    auto* rec = gm->recorder();
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->isRecording()) << "the capture stops half a second after the game over";
    // 32 frames, just over the half second. The game keeps ticking behind the advert, so the
    // capture ends while the advert is still showing.
    Frames(32);
    EXPECT_FALSE(rec->isRecording());
    // The GIF is encoded on worker threads: wait for it (in real time, at most 10 s).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each pass ticks the game as well as waiting, so game time moves on too. The loop also ends
    // when the ten seconds are up, which is why the line is asserted again after it.
    while (!Debug::Contains("capture results ok") && std::chrono::steady_clock::now() < until) {
        eng->Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Debug::Contains("capture results ok"));
    EXPECT_TRUE(gm->capturePreview->isPlaying());
    EXPECT_FALSE(gm->GeneratingPreviewMsg->activeSelf());
    EXPECT_TRUE(gm->ShareButton->activeSelf());

    // Closing the advert just raises gameEndAfterAd. The next frame takes the flag down and shows
    // the panel, so the checks on either side of that frame must keep their order.
    ASSERT_TRUE(AdsNetwork::Get().CloseAd());
    EXPECT_TRUE(gm->gameEndAfterAd);
    EXPECT_FALSE(PanelShown());
    Frames(1);
    EXPECT_FALSE(gm->gameEndAfterAd);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(CountLines("GameEndAfterAd called in ninja"), 1);
}

TEST_F(NinjaGameTest, TheGameOverScreenComesASecondLaterAndItsRestartReloadsTheRun) {
    // With a stored best of 0, the single point added below is a new best.
    PlayerPrefs::SetInt("highscore-g7", 0);
    LoadGame();
    StartRun();
    scores->AddScore(1);
    auto* ui = eng->FindObjectOfType<ninja::UIManager>();
    ASSERT_TRUE(ui);
    gm->GameOver();
    // 55 frames are 0.92 s and the next ten make 1.08 s, on either side of the one-second delay.
    Frames(55);
    EXPECT_FALSE(ui->restartBtn->activeSelf());
    Frames(10);
    EXPECT_TRUE(ui->restartBtn->activeSelf());
    EXPECT_TRUE(ui->menuButtons->activeSelf());
    EXPECT_TRUE(ui->newBestScore->activeSelf()) << "the last slash beat the best";
    EXPECT_FALSE(ui->tutorial->activeSelf());

    // Holds on to this scene's manager to see when it goes. The restart waits 0.2 s, or 12 frames:
    // the manager is still there after 10 and gone after 15.
    Ref<GameManagerNinjaRun> old = gm.get();
    ui->OnClickRestart();
    Frames(10);
    EXPECT_TRUE(old) << "0.2 s later";
    Frames(5);
    EXPECT_FALSE(old);
    ASSERT_TRUE(GameManagerNinjaRun::Instance());
    EXPECT_EQ(GameManagerNinjaRun::Instance()->GameState(), GameState::Playing);
    EXPECT_EQ(ninja::ScoreManagerNinja::Instance()->Score, 0);
    EXPECT_EQ(ninja::ScoreManagerNinja::Instance()->HighScore, 1);
}

TEST_F(NinjaGameTest, ParallaxLayersFollowTheCameraByTheirDepthAndTilesCopyThemselvesAhead) {
    LoadGame();
    ASSERT_EQ(gm->backgrounds.size(), gm->parallaxScales.size());
    // One frame of the camera moving 0.5 to the right: each layer moves along by its share.
    std::vector<float> before;
    for (auto& l : gm->backgrounds) before.push_back(l->transform().position().x);
    Camera* cam = Camera::main();
    const Vec3 c = cam->transform().position();
    cam->transform().SetPosition({c.x + 0.5f, c.y, c.z});
    // Called by hand instead of ticking, so that one parallax step is measured and nothing else
    // moves the camera. deltaTime is still that of the last tick.
    gm->Update();
    for (size_t i = 0; i < gm->backgrounds.size(); ++i) {
        const float z = gm->backgrounds[i]->transform().position().z;
        SCOPED_TRACE(z);
        EXPECT_FLOAT_EQ(gm->parallaxScales[i], -z);
        const float t = std::clamp(gm->smoothing * Time::deltaTime(), 0.0f, 1.0f);
        // A layer's share is its depth times the smoothing step. For instance, with z = 0.4 and t
        // = 0.1 a camera move of 0.5 shifts the layer by 0.5 * 0.4 * 0.1 = 0.02.
        EXPECT_NEAR(gm->backgrounds[i]->transform().position().x - before[i], 0.5f * z * t, 1e-4f);
    }

    // A tile makes its right-hand neighbour as the camera nears its edge, and goes once the
    // camera is 15 units past it.
    auto tiles = [&] { return eng->FindObjectsOfType<ninja::Tiling>(); };
    // The leftmost tile is taken, as the camera moves right and leaves that one behind first.
    ninja::Tiling* first = nullptr;
    for (auto* t : tiles())
        if (!first || t->transform().position().x < first->transform().position().x) first = t;
    ASSERT_TRUE(first);
    // first is a plain pointer and dangles once the tile is destroyed, so after the camera's last
    // move only this Ref may be used.
    Ref<GameObject> tile = &first->gameObject();
    const float w = first->spriteWidth;
    ASSERT_GT(w, 0);
    const size_t count = tiles().size();
    const float x0 = first->transform().position().x;
    const float e = cam->orthographicSize * cam->effectiveAspect();
    // At x0 + w/2 - e the right edge of the view meets the right edge of the tile, and the copy is
    // due offsetX before that. With w = 20, e = 3 and offsetX = 2, the camera goes to x0 + 5.01,
    // just over the limit.
    cam->transform().SetPosition({x0 + w / 2 - e - first->offsetX + 0.01f, c.y, c.z});
    Frames(1);
    EXPECT_TRUE(first->hasRight);
    // (The layer itself moves by parallax meanwhile: the copy stays one width from the tile.)
    const float x1 = first->transform().position().x;
    bool copied = false;
    // The neighbour is known by three things: it lies one width to the right, it already has a
    // left neighbour marked, and it hangs under the same parent.
    for (auto* t : tiles())
        if (std::fabs(t->transform().position().x - (x1 + w)) < 0.01f && t->hasLeft &&
            t->transform().parent() == first->transform().parent())
            copied = true;
    EXPECT_TRUE(copied) << "a neighbour one width to the right";
    EXPECT_GE(tiles().size(), count);
    cam->transform().SetPosition({x0 + ninja::Tiling::kBehindLimit + 0.1f, c.y, c.z});
    Frames(1);
    EXPECT_FALSE(tile);
}

// ---- The generator --------------------------------------------------------------------------

class NinjaGeneratorTest : public mugloo_test::NinjaFixture {
  protected:
    // A generator with three blocks: the first, of `width`, far behind, so it is the one moved.
    ninja::PlatformGenerate* Generator(float width) {
        GameObject* o = eng->CreateObject("platformer");
        auto* g = o->AddComponent<ninja::PlatformGenerate>();
        const float widths[] = {width, 4, 4};
        const float xs[] = {-100, 0, 10};
        for (int i = 0; i < 3; ++i) {
            GameObject* b = eng->CreateObject("Block", &o->transform());
            b->transform().SetPosition({xs[i], 0, 0});
            auto* sr = b->AddComponent<SpriteRenderer>();
            // The block's width comes from its sprite, chosen by whole number: 16 loads
            // platform_16.svg. A width without such a picture cannot be tested this way.
            sr->sprite = Sprite::Load(
                "ninja/platform_" + std::to_string(static_cast<int>(widths[i])) + ".svg", 100);
            g->Blocks.push_back(b);
        }
        g->Obstacles = {ninja::kEnemyTemplate};
        g->sizeObstacles = 1;
        // Start is called by hand, after the blocks and obstacles are in place. The gap and height
        // are fixed after it, so nothing Start does can change them.
        g->Start();
        g->randX = 2;
        g->randY = 0;
        return g;
    }
};

// Wide blocks get two or three obstacles, narrower ones fewer, and the narrowest none. The set of
// counts seen in 200 trials must equal the row exactly, so a count that never occurs fails as
// surely as one too many.
TEST_F(NinjaGeneratorTest, ObstaclesPerBlockWidth) {
    const struct {
        float width;
        std::set<int> counts;
    } cases[] = {{16, {2, 3}}, {9, {1, 2}}, {6, {1}}, {4, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto* g = Generator(c.width);
        ASSERT_FLOAT_EQ(g->BlockWidth(0), c.width);
        std::set<int> seen;
        for (int trial = 0; trial < 200; ++trial) {
            g->ObstacleGenerate();
            const auto made = eng->FindObjectsOfType<ObstacleController>();
            seen.insert(static_cast<int>(made.size()));
            // The new block spans [L, L + width] after the 2-unit gap behind the front block.
            const float left = g->maxPosX + g->spriteWidth / 2 + g->randX;
            // The front block is at 10 and 4 wide, so it ends at 12 and the new one begins at 14
            // after the gap of 2. A block 6 wide then has its single obstacle at 17.
            for (ObstacleController* oc : made) {
                const float x = oc->transform().position().x;
                EXPECT_GT(x, left);
                EXPECT_LT(x, left + c.width);
                EXPECT_FLOAT_EQ(oc->transform().position().y, ninja::PlatformGenerate::kObstacleY);
                if (c.width == 6) {
                    EXPECT_FLOAT_EQ(x, left + 3) << "one at the centre";
                }
                // Destroyed at once, as no frame runs between trials and the next search must find
                // just its own obstacles.
                eng->DestroyImmediate(&oc->gameObject());
            }
        }
        EXPECT_EQ(seen, c.counts);
        eng->DestroyImmediate(&g->gameObject());
    }
}

TEST_F(NinjaGeneratorTest, AboutOneBlockInTenCarriesACoinAboveItsCentre) {
    LoadGame();
    auto* g = Generator(6);
    g->coin = ninja::kCoinTemplate;
    g->randY = 0.5f;
    // At one in ten, 2000 tries give about 200 coins with a spread of about 13. The limits of 150
    // and 250 are more than three times that away, so chance rarely fails the test. No frame runs,
    // so no coin ages or is collected.
    const int n = 2000;
    for (int i = 0; i < n; ++i) g->CoinGenerate(5);
    const auto coins = eng->FindObjectsOfType<DestroyObject>();
    const double share = static_cast<double>(coins.size()) / n;
    EXPECT_GT(share, 0.075);
    EXPECT_LT(share, 0.125);
    ASSERT_FALSE(coins.empty());
    const Vec3 p = coins.front()->transform().position();
    // The 5 is half the front block plus half the new one, 2 + 3. From the front block's centre at
    // 10, with the gap of 2, that gives 17, the centre of a block spanning 14 to 20.
    EXPECT_FLOAT_EQ(p.x, g->maxPosX + 5 + g->randX);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
}

// The generator runs for 10,000 blocks in the game scene: every gap can be cleared by a double
// jump, the blocks never overlap, a block moves only from behind the view, and the live
// objects stay bounded.
TEST_F(NinjaGeneratorTest, TenThousandBlocksStayPlayableAndNothingPilesUp) {
    // Obstacles and coins stay on here, since their number is part of what is checked.
    LoadGame(false);
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam && player);
    // The ninja's jump: the vertical speed after the first physics step's cap, under gravity.
    const float vx = player->speed;
    const float vy = player->maxSpeedJump;
    const float g = 9.81f * player->body()->gravityScale;
    // Horizontal reach of a double jump (the second at the top of the first) to land dy higher.
    auto reach = [&](float dy) {
        // With vy = 10 and g = 20 each jump rises 2.5, so the peak is 5 after 1 s. Landing 2.5
        // higher leaves a fall of 2.5, another 0.5 s, and the reach is 1.5 * vx. A lower landing
        // gives a longer fall and more reach; one above the peak gives 0, which no real gap
        // passes.
        const float peak = vy * vy / (2 * g) * 2;  // two rises
        if (dy > peak) return 0.0f;
        const float rise = 2 * vy / g;
        return vx * (rise + std::sqrt(2 * (peak - dy) / g));
    };
    const size_t baseObjects = eng->objectCount();
    size_t maxObjects = 0, steady = 0;
    float lastFrontRight = 0, lastFrontTop = 0;
    auto frontEdges = [&] {
        // Remembers the front block's right edge and height, against which the next block is
        // measured. It must run once before the loop and again after each placement.
        const int b = gen->FindMaxBlock();
        const Vec3 p = gen->Blocks[static_cast<size_t>(b)]->transform().position();
        lastFrontRight = p.x + gen->BlockWidth(b) / 2;
        lastFrontTop = p.y;
    };
    frontEdges();
    const float halfView = cam->orthographicSize * cam->effectiveAspect();
    int blocks = 0;
    for (int frame = 0; blocks < 10000; ++frame) {
        // Ten blocks a frame make 10,000 blocks in 1,000 frames, so the count taken at frame 300
        // is well past the coins' 180 frames of life.
        for (int k = 0; k < 10 && blocks < 10000; ++k, ++blocks) {
            Vec3 c = cam->transform().position();
            // Just past the front block's centre, which is enough for one Update to bring a block
            // forward.
            c.x = gen->maxPosX + 0.01f;
            cam->transform().SetPosition(c);
            std::vector<float> before;
            for (auto& b : gen->Blocks) before.push_back(b->transform().position().x);
            gen->Update();
            // Which block moved, and was it out of sight?
            int moved = -1;
            for (size_t i = 0; i < before.size(); ++i)
                if (gen->Blocks[i]->transform().position().x != before[i])
                    moved = static_cast<int>(i);
            ASSERT_GE(moved, 0) << "block " << blocks;
            // Compares where the block was before the move: its right edge must already have been
            // left of the view's left edge.
            ASSERT_LT(before[static_cast<size_t>(moved)] + gen->BlockWidth(moved) / 2,
                      c.x - halfView)
                << "a block in view was moved";
            const Vec3 p = gen->Blocks[static_cast<size_t>(moved)]->transform().position();
            const float gap = p.x - gen->BlockWidth(moved) / 2 - lastFrontRight;
            const float dy = p.y - lastFrontTop;
            // Far out, floats keep fewer decimals.
            const float tol = 1e-3f + std::abs(p.x) * 5e-7f;
            // The tolerance grows with distance: at x = 100,000 it is 0.001 + 0.05 = 0.051.
            ASSERT_GE(gap, ninja::PlatformGenerate::kMinGap - tol);
            ASSERT_LE(gap, ninja::PlatformGenerate::kMaxGap + tol);
            ASSERT_LE(gap, reach(dy)) << "block " << blocks << " out of reach";
            frontEdges();
        }
        // Blocks never overlap.
        std::vector<std::pair<float, float>> spans;
        for (size_t i = 0; i < gen->Blocks.size(); ++i) {
            const float x = gen->Blocks[i]->transform().position().x;
            const float w = gen->BlockWidth(static_cast<int>(i));
            spans.push_back({x - w / 2, x + w / 2});
        }
        std::sort(spans.begin(), spans.end());
        // Sorted by left edge, so comparing neighbours is enough. Blocks that merely touch fail
        // too.
        for (size_t i = 1; i < spans.size(); ++i) ASSERT_GT(spans[i].first, spans[i - 1].second);
        // The ninja waits in its tutorial; the world goes on around the camera.
        player->transform().SetPosition({cam->transform().position().x - 2, 40, 0});
        // Held high above the blocks and without speed, so that in the tick below it neither falls
        // to its death nor meets an obstacle.
        player->body()->SetVelocity({0, 0});
        eng->Tick(1.0 / 60);
        // Coins last their lifetime (3 s here: 1,800 blocks at this pace); after that the
        // count holds steady.
        if (frame == 300) steady = eng->objectCount();
        if (frame > 300) maxObjects = std::max(maxObjects, eng->objectCount());
        ASSERT_LT(eng->FindObjectsOfType<ObstacleController>().size(), 60u) << "obstacles pile up";
    }
    // Makes sure the generator really added objects, or the limit below would prove nothing. That
    // limit allows a quarter more than the steady count: from 200, fewer than 250.
    EXPECT_GT(steady, baseObjects);
    EXPECT_LT(maxObjects, steady + steady / 4) << "objects pile up";
    EXPECT_FALSE(player->isLose);
}

}  // namespace ninja_game_test

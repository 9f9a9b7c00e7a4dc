// The kung-fu match: the timer, the warning and the loss of the VIP, the one end sequence and
// its results, strikes and pushes, the fighter's steps, the limit-break gauge and souls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KungFuFixture.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/AdsNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/AudioControllerKungFu.h"
#include "games/kungfu/GameTimer.h"
#include "games/kungfu/Health.h"
#include "games/kungfu/Her.h"
#include "games/kungfu/LimitBreak.h"
#include "games/kungfu/MoveController.h"
#include "games/kungfu/Player.h"
#include "games/kungfu/Shredder.h"
#include "games/kungfu/Soul.h"
#include "games/kungfu/SoulPointDisplay.h"
#include "games/kungfu/Spawner.h"
#include "games/kungfu/WarningHUD.h"

using namespace engine;
using kungfu::MOVE;

namespace mugloo_test {
namespace {

// Loads a match in which no attacker appears by itself, so a test decides who stands where and
// then steps the world frame by frame. A plain Frames(n) advances n sixtieths of a second, and the
// tests choose frame counts that fall just before and just after an expected moment. Tests drive
// the game by setting positions, due times and flags directly, then read back components,
// on-screen text and the debug log. The pointers belong to the world that LoadQuietMatch last
// loaded.
class KungFuGame : public KungFuFixture {
  protected:
    // The spawners exist only once the scene is loaded, so they are emptied after LoadMatch, whose
    // first frame has already run by then. The pointers are looked up afresh here, which lets a
    // test call this again after Fresh().
    void LoadQuietMatch() {
        LoadMatch();
        NoSpawning();
        player = eng->FindObjectOfType<kungfu::Player>();
        her = eng->FindObjectOfType<kungfu::Her>();
        hud = eng->FindObjectOfType<kungfu::WarningHUD>();
        timer = eng->FindObjectOfType<kungfu::GameTimer>();
        souls = eng->FindObjectOfType<kungfu::SoulPointDisplay>();
        // Checked together, so that the tests can use these five without testing them for null.
        ASSERT_TRUE(player && her && hud && timer && souls);
    }
    static std::string TextOf(GameObject* o) {
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    float HudAlpha() const { return hud->GetComponent<Image>()->color.a; }
    float Now() const { return Time::timeSinceLevelLoad(); }
    /// A new world for the next case of a table.
    void Fresh() {
        // Tearing down destroys the world that the fixture's pointers refer to. They stay stale
        // until LoadQuietMatch runs again, so a test calls that before it touches any of them.
        TearDown();
        SetUp();
    }

    kungfu::Player* player = nullptr;
    kungfu::Her* her = nullptr;
    kungfu::WarningHUD* hud = nullptr;
    kungfu::GameTimer* timer = nullptr;
    kungfu::SoulPointDisplay* souls = nullptr;
};

// The exact halves separate this rule from ordinary rounding: 2.5 goes down to 2 while 1.5 goes up
// to 2. That 0.5 gives 0 is what makes a 60 s match end with half a second left, and -0.7 shows
// that the result isn't held at zero.
TEST(KungFuTimer, ShowsTheSecondsLeftRoundedHalvesToEven) {
    const struct {
        float remaining;
        int shown;
    } cases[] = {{60.0f, 60}, {59.6f, 60}, {2.5f, 2}, {1.5f, 2},
                 {0.51f, 1},  {0.5f, 0},   {0.2f, 0}, {-0.7f, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(kungfu::GameTimer::Rounded(c.remaining), c.shown) << c.remaining;
}

// The clock ends the match when the rounded remainder reaches 0. With levelSeconds at 60 that is
// at 59.5 s, where 0.5 rounds to the even 0.
TEST_F(KungFuGame, TheMatchEndsAtFiftyNineAndAHalfSecondsWithTimesUp) {
    LoadQuietMatch();
    EXPECT_EQ(timer->levelSeconds, 60.0f);
    EXPECT_EQ(TextOf(&timer->gameObject()), "60");
    // The VIP never meets an attacker: nothing but the clock can end it. The first 59 s pass
    // in long frames, the last second in ordinary ones.
    Frames(59 * 4 - 1, 0.25);
    // The load's own frame plus 235 frames of 0.25 s make about 58.77 s, so about 1.23 s remain
    // and the display shows 1.
    EXPECT_FALSE(gm->IsGameEnd);
    EXPECT_EQ(TextOf(&timer->gameObject()), "1");
    ASSERT_TRUE(RunUntil([&] { return gm->IsGameEnd; }, 2.0));
    EXPECT_GT(Now(), 59.49f);
    // The end can come only on a frame, so it may fall up to a sixtieth (about 0.017 s) after
    // 59.5. The bounds leave a small margin around that.
    EXPECT_LT(Now(), 59.52f);
    EXPECT_EQ(gm->GameOverText->text, "Time's Up");
    EXPECT_EQ(TextOf(gm->WarningMSG.get()), "Time is up!");
    EXPECT_FALSE(gm->WarningMSG->activeSelf()) << "the end sequence hid it first";
    EXPECT_FALSE(gm->InGameUIObject->activeSelf());
    EXPECT_TRUE(gm->GameOverObject->activeSelf()) << "no advert: results at once";
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> herObj(&her->gameObject());
    // Half a second is longer than the 0.2 s after which a lost VIP is removed, so she would be
    // gone by now if time up removed her too.
    Frames(30);
    EXPECT_TRUE(herObj) << "time up leaves the VIP";
}

// Touching her trigger and standing close to her are two separate conditions. Here the first holds
// and the second doesn't, so the warning begins but can't run to its end.
TEST_F(KungFuGame, AnAttackerTouchingTheVipFromAfarNeverCompletesTheWarning) {
    LoadQuietMatch();
    // A wide trigger: the attacker stops at its edge, more than sqrt(0.1) from her centre.
    her->GetComponent<BoxCollider2D>()->size = {1.6f, 1.6f};
    // The fighter stands far behind her (she follows only a fighter ahead of her).
    player->transform().SetPosition({her->transform().position().x - 5, kungfu::kGroundY, 0});
    GameObject* a = Spawn(kungfu::kBanditTemplate, her->transform().position().x + 2.5f);
    ASSERT_TRUE(RunUntil([&] { return a->GetComponent<kungfu::Attacker>()->_IsCapturing; }, 4.0));
    const float gap = std::fabs(a->transform().position().x - her->transform().position().x);
    // Compared as squares: a squared gap of 0.1 is a distance of about 0.316.
    EXPECT_GT(gap * gap, 0.1f);
    float maxAlpha = 0;
    for (int f = 0; f < 60 * 6; ++f) {
        Frames(1);
        // The peak is tracked frame by frame because the brief rise is over long before the six
        // seconds are, and a single reading at the end would miss it.
        maxAlpha = std::max(maxAlpha, HudAlpha());
    }
    // The text stays set after the warning stops, which proves that it did start. Without this
    // check the low alpha could also mean that nothing happened.
    EXPECT_EQ(TextOf(gm->WarningMSG.get()), "Enemy is too close to the VIP!")
        << "the touch starts the warning; the next frame stops it";
    EXPECT_LT(maxAlpha, 0.2f);
    EXPECT_FALSE(gm->IsGameEnd);
}

TEST_F(KungFuGame, AnAttackerThatStaysAtTheVipEndsTheMatchAfterTheFadeIn) {
    LoadQuietMatch();
    // The fighter stands far behind her (she follows only a fighter ahead of her).
    player->transform().SetPosition({her->transform().position().x - 5, kungfu::kGroundY, 0});
    GameObject* a = Spawn(kungfu::kBanditTemplate, her->transform().position().x + 1.5f);
    ASSERT_TRUE(a);
    ASSERT_TRUE(RunUntil([&] { return hud->_IsOnWarning; }, 3.0));
    // Read right after the frame that raised the warning, so the fade is timed from there. The
    // 0.05 tolerance below amounts to three frames.
    const float started = Now();
    EXPECT_EQ(her->walkSpeed, 0.0f);
    Ref<GameObject> herObj(&her->gameObject());
    float maxAlpha = 0;
    for (int f = 0; f < 60 * 4 && !gm->IsGameEnd; ++f) {
        // Sampled before the frame is run, so the last reading is from the frame before the end.
        // The end itself sets the alpha to 0.4, as checked below.
        maxAlpha = std::max(maxAlpha, HudAlpha());
        Frames(1);
    }
    ASSERT_TRUE(gm->IsGameEnd);
    EXPECT_NEAR(Now() - started, hud->FadeInDuration, 0.05f);
    EXPECT_GT(maxAlpha, 0.95f) << "faded in before the end";
    EXPECT_FLOAT_EQ(HudAlpha(), 0.4f);
    EXPECT_EQ(gm->GameOverText->text, "Game Over");
    EXPECT_TRUE(GameObject::Find(kungfu::kHerVanishTemplate)) << "the vanishing effect";
    // Six frames are 0.1 s, and the eight that follow bring it to about 0.23 s, so the two checks
    // stand on either side of the 0.2 s delay.
    Frames(6);
    EXPECT_TRUE(herObj) << "she goes 0.2 s later";
    Frames(8);
    EXPECT_FALSE(herObj);
    // Now 44 frames, about 0.73 s, after the end, which is past the effect's 0.5 s.
    Frames(30);
    EXPECT_FALSE(GameObject::Find(kungfu::kHerVanishTemplate)) << "the effect lasts 0.5 s";
}

TEST_F(KungFuGame, TimeUpAndTheVipLostInOneFrameRunTheEndOnce) {
    LoadQuietMatch();
    // The fighter stands far behind her (she follows only a fighter ahead of her).
    player->transform().SetPosition({her->transform().position().x - 5, kungfu::kGroundY, 0});
    // Placed right on her, so the gap is zero and the warning begins almost at once, well before
    // the shared due time.
    Spawn(kungfu::kBanditTemplate, her->transform().position().x);
    ASSERT_TRUE(RunUntil([&] { return hud->_IsOnWarning; }, 1.0));
    // Both fall due on the first frame at or after 3.5 s.
    timer->levelSeconds = 4.0f;
    // A level of 4 s rounds down to zero at 3.5 s, which is why the fade is given 3.5 and not 4.
    // It is set once the warning is running, since the due time belongs to the fade in progress.
    hud->_fadeInDueTime = 3.5f;
    ASSERT_TRUE(RunUntil([&] { return gm->IsGameEnd; }, 4.0));
    // A further second, so that a second run of the end sequence would have time to show up in the
    // log counts below.
    Frames(60);
    EXPECT_EQ(CountLines("Gif - stopCapture"), 1);
    EXPECT_EQ(CountLines("Gif - PreviewCapture"), 1);
    // Whichever ran first ended it; the other saw IsGameEnd and did nothing.
    EXPECT_EQ(gm->GameOverText->text, timer->_isEndOfLevel ? "Time's Up" : "Game Over");
}

// The four cases pair each facing with each side of approach. A strike needs the two to match;
// otherwise the attacker passes the fighter unharmed on its way to the VIP.
TEST_F(KungFuGame, TheFighterStrikesOnlyAnAttackerItFaces) {
    const struct {
        MOVE facing;
        bool fromRight;
        bool strikes;
    } cases[] = {{MOVE::RIGHT, true, true},
                 {MOVE::LEFT, true, false},
                 {MOVE::LEFT, false, true},
                 {MOVE::RIGHT, false, false}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.facing == MOVE::RIGHT ? "facing right" : "facing left") +
                     (c.fromRight ? ", attacker from the right" : ", attacker from the left"));
        // The first case uses the world SetUp made. Later ones need a new one, as health, gauge
        // and log would carry over.
        if (!first) Fresh();
        first = false;
        LoadQuietMatch();
        // Drops what loading logged, so the "same side" checks concern this encounter alone.
        Debug::Clear();
        const float herX = her->transform().position().x;
        // The fighter stands between the attacker and the VIP.
        const float fighterX = c.fromRight ? herX + 2 : herX - 2;
        player->transform().SetPosition({fighterX, kungfu::kGroundY, 0});
        player->SetDirection(c.facing);
        // The attacker starts 1.2 beyond the fighter and so 3.2 from the VIP, which means it has
        // to cross the fighter's place to reach her.
        GameObject* a = Spawn(kungfu::kBanditTemplate, fighterX + (c.fromRight ? 1.2f : -1.2f));
        auto* health = a->GetComponent<kungfu::Health>();
        auto* gauge = eng->FindObjectOfType<kungfu::LimitBreak>();
        Frames(90);
        if (c.strikes) {
            // Only a drop is required, as the number of strikes that land within these 1.5 s isn't
            // what is tested.
            EXPECT_LT(health->HitPoint, 100.0f);
            EXPECT_GT(gauge->_limitBreakValue, 0.0f);
            EXPECT_FALSE(Debug::Contains("*****same side"));
        } else {
            // Exact comparison is fine here: the values must never have been touched.
            EXPECT_EQ(health->HitPoint, 100.0f);
            EXPECT_EQ(gauge->_limitBreakValue, 0.0f);
            EXPECT_TRUE(Debug::Contains("*****same side"));
            const float x = a->transform().position().x;
            EXPECT_TRUE(c.fromRight ? x < fighterX : x > fighterX) << "it walked through";
        }
    }
}

// A step is 0.35 long and is refused as a whole, not shortened, when too little room is left. From
// 0.36 off the limit it ends 0.01 inside and is taken; from 0.3 it would overshoot and is dropped.
// A start 0.35 away, which would land on the limit itself, is expected to stay put as well.
TEST_F(KungFuGame, APressStepsTheFighterUnlessTheStepWouldLeaveTheFloor) {
    LoadQuietMatch();
    const struct {
        MOVE zone;
        float fromLimit;  // distance of the start from the limit on the zone's side
        bool moves;
    } cases[] = {{MOVE::RIGHT, 2.0f, true},
                 {MOVE::RIGHT, 0.3f, false},
                 {MOVE::RIGHT, 0.36f, true},
                 {MOVE::LEFT, 2.0f, true},
                 {MOVE::LEFT, 0.35f, false}};
    kungfu::MoveController* zones[2] = {};
    // Index 0 is the left zone and 1 the right, whatever order the search returns them in.
    for (auto* z : eng->FindObjectsOfType<kungfu::MoveController>())
        zones[z->side == MOVE::LEFT ? 0 : 1] = z;
    ASSERT_TRUE(zones[0] && zones[1]);
    // The limits lie moveOffset inside the floor's two edges. The starting points below are
    // measured from these limits, not from the edges.
    EXPECT_FLOAT_EQ(player->_minXMove, kungfu::kFloorMinX + player->moveOffset);
    EXPECT_FLOAT_EQ(player->_maxXMove, kungfu::kFloorMaxX - player->moveOffset);
    for (const auto& c : cases) {
        const bool right = c.zone == MOVE::RIGHT;
        SCOPED_TRACE(std::string(right ? "right" : "left") + " zone, " +
                     std::to_string(c.fromLimit) + " from the limit");
        const float start =
            right ? player->_maxXMove - c.fromLimit : player->_minXMove + c.fromLimit;
        player->transform().SetPosition({start, kungfu::kGroundY, 0});
        // Faces away from the zone first, so the turn is visible even in the cases where no step
        // follows.
        player->SetDirection(right ? MOVE::LEFT : MOVE::RIGHT);
        zones[right ? 1 : 0]->Pressed();
        // 0.2 s, time enough for the step to finish before its length is measured.
        Frames(12);
        EXPECT_EQ(player->side, c.zone) << "a press always turns";
        const float moved = player->transform().position().x - start;
        EXPECT_NEAR(moved, c.moves ? (right ? 0.35f : -0.35f) : 0.0f, 1e-4f);
    }
}

// The cases share one world and alternate sides. Since the fighter begins facing right, each key
// has to turn him, and the steps cancel out in pairs, which keeps him away from the floor's
// limits.
TEST_F(KungFuGame, ArrowKeysAndLettersPressTheZones) {
    LoadQuietMatch();
    const struct {
        KeyCode key;
        MOVE side;
        float dx;
    } cases[] = {{KeyCode::LeftArrow, MOVE::LEFT, -0.35f},
                 {KeyCode::D, MOVE::RIGHT, 0.35f},
                 {KeyCode::A, MOVE::LEFT, -0.35f},
                 {KeyCode::RightArrow, MOVE::RIGHT, 0.35f}};
    for (const auto& c : cases) {
        const float x = player->transform().position().x;
        input->KeyDown(c.key);
        // The key is held through one frame so that the game's update sees the press before the
        // release.
        Frames(1);
        input->KeyUp(c.key);
        Frames(12);
        EXPECT_EQ(player->side, c.side);
        EXPECT_NEAR(player->transform().position().x - x, c.dx, 1e-4f);
    }
}

// A push takes 20 points and the bar's width is the share of health left: 80 of 100 gives 0.8, and
// so on to 0.2. The fifth push brings it to zero.
TEST_F(KungFuGame, FivePushesOfTwentyDefeatAHundredPointAttacker) {
    LoadQuietMatch();
    GameObject* a = Spawn(kungfu::kBanditTemplate, player->transform().position().x + 3);
    // Lets the attacker run a frame before its health bar is read.
    Frames(1);
    auto* attacker = a->GetComponent<kungfu::Attacker>();
    SpriteRenderer* bar = attacker->_healthBar.get();
    ASSERT_TRUE(bar);
    Ref<GameObject> ref(a);
    const float widths[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (float w : widths) {
        attacker->TriggerPush(&player->gameObject());
        Frames(1);
        ASSERT_TRUE(ref);
        EXPECT_NEAR(bar->transform().localScale().x, w, 1e-5f);
    }
    // Saved now, because the attacker is destroyed by the next push and its transform can't be
    // read afterwards.
    const float x = a->transform().position().x;
    attacker->TriggerPush(&player->gameObject());
    Frames(1);
    EXPECT_FALSE(ref) << "the fifth push defeats it";
    GameObject* soul = GameObject::Find(kungfu::kSoulTemplate);
    ASSERT_TRUE(soul);
    // The soul appears where the attacker fell. The tolerance allows for movement between the
    // saved position and the defeat.
    EXPECT_NEAR(soul->transform().position().x, x, 0.5f);
    EXPECT_TRUE(GameObject::Find(kungfu::kDieFxTemplate));
    auto* audio = eng->FindObjectOfType<kungfu::AudioControllerKungFu>();
    EXPECT_EQ(audio->lastPlayed(), audio->enemyDefeatClip);
}

// Tried from both sides, since the direction has to come from where the fighter stands and not
// from a fixed sign.
TEST_F(KungFuGame, APushKnocksTheAttackerAwayFromTheFighterForATenthOfASecond) {
    LoadQuietMatch();
    const float px = player->transform().position().x;
    for (float side : {1.0f, -1.0f}) {
        GameObject* a = Spawn(kungfu::kBruteTemplate, px + side * 3);
        auto* attacker = a->GetComponent<kungfu::Attacker>();
        Frames(1);
        const float x0 = a->transform().position().x;
        attacker->TriggerPush(&player->gameObject());
        // Six frames are the tenth of a second the knock lasts.
        Frames(6);
        // Multiplying by side turns the expected shift outwards: between 0.57 and 0.83 to the
        // right for an attacker on the right, the same to the left for the other.
        EXPECT_NEAR(a->transform().position().x - x0, side * 0.7f, 0.13f);
        EXPECT_NEAR(a->GetComponent<kungfu::Health>()->HitPoint, 140.0f, 1e-4f);
        // The first attacker is removed, and a frame run, before the second is placed, so that
        // they can't affect each other.
        engine::Destroy(a);
        Frames(1);
    }
}

// Being full and being ready are separate states. The twentieth strike fills the gauge, but only a
// strike on an already full gauge sets IsLimitBreakReady.
TEST_F(KungFuGame, TheGaugeIsFullAfterTwentyStrikesAndFlashesFromTheTwentyFirst) {
    LoadQuietMatch();
    auto* gauge = eng->FindObjectOfType<kungfu::LimitBreak>();
    Frames(40);
    for (int i = 0; i < 20; ++i) {
        gauge->AddHit();
        Frames(2);
    }
    EXPECT_GE(gauge->_limitBreakValue, 1.0f);
    EXPECT_FALSE(player->IsLimitBreakReady);
    // Gives the drawn bar time to catch up with the value before the two are compared.
    Frames(40);
    EXPECT_NEAR(gauge->transform().localScale().x, gauge->_limitBreakValue, 1e-5f);
    EXPECT_NEAR(gauge->_gauge->color.b, gauge->_gaugeColor.b, 1e-4f) << "full, but not flashing";
    gauge->AddHit();
    // Checked with no frame in between: AddHit sets the flag itself and doesn't wait for an
    // update.
    EXPECT_TRUE(player->IsLimitBreakReady);
    // Keeps flashing: the colour reaches the flash colour and goes back, again and again.
    Frames(60);
    int flashes = 0;
    bool wasWhite = false;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        const Color c = gauge->_gauge->color;
        const bool white = c.b > 0.8f;
        // Counts only the change from dark to white, so a flash that lasts several frames counts
        // once. Two or more within one second show that the flashing repeats.
        if (white && !wasWhite) ++flashes;
        wasWhite = white;
    }
    EXPECT_GE(flashes, 2);
}

// The points and the soul's removal have separate delays, 0.3 s and 0.4 s. The frame counts
// bracket the first and then pass the second at 25 frames, about 0.417 s.
TEST_F(KungFuGame, ASoulAddsItsPointsAfterThreeTenthsOfASecond) {
    LoadQuietMatch();
    GameObject* o = Instantiate(kungfu::kSoulTemplate, {1, kungfu::kGroundY, 0});
    ASSERT_TRUE(o);
    o->GetComponent<kungfu::Soul>()->SetSoulPoint(3);
    Ref<GameObject> soul(o);
    Frames(17);  // 0.283 s
    EXPECT_EQ(souls->GetScore(), 0);
    Frames(2);  // 0.317 s
    EXPECT_EQ(souls->GetScore(), 3);
    EXPECT_EQ(TextOf(&souls->gameObject()), "3");
    Frames(6);
    EXPECT_FALSE(soul) << "gone 0.4 s after it came";
}

// The score is 5 in all four cases, so a stored best of 2 is beaten and one of 9 is kept. The
// advert only postpones the results; it must not change them.
TEST_F(KungFuGame, TheResultsWithAndWithoutAnAdvertAndANewBest) {
    const struct {
        bool advert;
        int storedBest;
        bool newBest;
    } cases[] = {{false, 2, true}, {false, 9, false}, {true, 2, true}, {true, 9, false}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.advert ? "advert" : "no advert") +
                     (c.newBest ? ", new best" : ", no new best"));
        if (!first) Fresh();
        first = false;
        // Stored after Fresh() and before the match loads, so this case's best is in place for the
        // whole match.
        PlayerPrefs::SetInt("highscore-g4", c.storedBest);
        shell::GameSettings* hub = AddHub();
        if (c.advert) hub->initAds();
        LoadQuietMatch();
        if (c.advert) {
            // The advert must be ready before the match ends, or the end would go straight to the
            // results as in the cases without one.
            ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
        }
        souls->AddSouls(5);
        // The clock ends the match when 0.5 s remain, so this ends it about half a second from
        // now.
        timer->levelSeconds = Now() + 1.0f;
        ASSERT_TRUE(RunUntil([&] { return gm->IsGameEnd; }, 2.0));
        EXPECT_FALSE(gm->InGameUIObject->activeSelf());
        if (c.advert) {
            EXPECT_TRUE(AdsNetwork::Get().showingInterstitial());
            EXPECT_FALSE(gm->GameOverObject->activeSelf());
            // Closing the advert only raises a flag. The manager's next update reads it and then
            // shows the results, hence the frame run below.
            ASSERT_TRUE(AdsNetwork::Get().CloseAd());
            EXPECT_TRUE(Debug::Contains("afterad called in kungfu"));
            EXPECT_FALSE(gm->GameOverObject->activeSelf()) << "the flag waits for a frame";
            Frames(1);
            EXPECT_TRUE(Debug::Contains("in update afterad true"));
            EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in kungfu"));
        } else {
            // Without an advert the results are reached directly, not through the after-advert
            // step.
            EXPECT_FALSE(Debug::Contains("GameEndAfterAd called in kungfu"));
        }
        EXPECT_TRUE(gm->GameOverObject->activeSelf());
        EXPECT_TRUE(gm->ShareUI->activeSelf());
        EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
        EXPECT_EQ(PlayerPrefs::GetInt("highscore-g4"), c.newBest ? 5 : c.storedBest);
        auto* audio = eng->FindObjectOfType<kungfu::AudioControllerKungFu>();
        if (c.newBest) {
            EXPECT_FALSE(gm->HighScoreText->activeSelf()) << "the best comes 1.5 s later";
            // 88 frames are about 1.47 s and four more make about 1.53 s, on either side of the
            // 1.5 s delay.
            Frames(88);
            EXPECT_FALSE(gm->HighScoreText->activeSelf());
            Frames(4);
            EXPECT_TRUE(gm->HighScoreText->activeSelf());
            EXPECT_EQ(TextOf(gm->HighScoreText.get()), "New best!");
            EXPECT_EQ(audio->lastPlayed(), audio->highscoreClip);
        } else {
            // With no new best nothing is delayed: the label and the closing sound are there as
            // soon as the results are.
            EXPECT_TRUE(gm->HighScoreText->activeSelf());
            EXPECT_EQ(TextOf(gm->HighScoreText.get()), "Score: ");
            EXPECT_EQ(audio->lastPlayed(), audio->gameEndClip);
        }
        EXPECT_TRUE(gm->HighScoreTextNum->activeSelf());
        EXPECT_EQ(TextOf(gm->HighScoreTextNum.get()), "5");
    }
}

// Sets the flag by hand instead of running the end sequence, which shows that the attacker and the
// fighter each obey IsGameEnd themselves.
TEST_F(KungFuGame, EverythingStopsOnceTheMatchHasEnded) {
    LoadQuietMatch();
    GameObject* a = Spawn(kungfu::kBanditTemplate, player->transform().position().x + 3);
    Frames(2);
    gm->IsGameEnd = true;
    // Both positions are read after the flag is set and with no frame between, so even the
    // smallest later movement breaks the exact comparisons.
    const float ax = a->transform().position().x;
    const float px = player->transform().position().x;
    player->TriggerMove();
    player->SetDirection(MOVE::LEFT);
    Frames(30);
    EXPECT_EQ(a->transform().position().x, ax);
    EXPECT_EQ(player->transform().position().x, px);
    // The fighter began facing right, so SetDirection(LEFT) was ignored too.
    EXPECT_EQ(player->side, MOVE::RIGHT);
}

TEST_F(KungFuGame, SpawnersPlaceAttackersUnderAttackersAtTheirPoint) {
    LoadQuietMatch();
    // A template that appears more often than frames come: capped at one a frame.
    eng->RegisterTemplate("KungFuTestSwarm", [] {
        GameObject* o = Instantiate(kungfu::kBanditTemplate);
        // One every 0.001 s would mean about 17 in a frame of a sixtieth, far above the cap.
        if (o) o->GetComponent<kungfu::Attacker>()->seenEverySeconds = 0.001f;
        return o;
    });
    auto* spawner = eng->FindObjectOfType<kungfu::Spawner>();
    // Only this spawner gets a template. The others stay emptied by LoadQuietMatch, so the
    // children counted below come from it alone.
    spawner->attackerPrefabArray = {"KungFuTestSwarm"};
    GameObject* attackers = GameObject::Find("Attackers");
    ASSERT_TRUE(attackers);
    Frames(3);
    EXPECT_TRUE(Debug::Contains("Spawn rate is capped by framerate"));
    const auto& children = attackers->transform().children();
    ASSERT_EQ(children.size(), 3u) << "one a frame";
    EXPECT_NEAR(children.front()->position().y, kungfu::kGroundY, 1e-4f);
    spawner->attackerPrefabArray.clear();
    gm->IsGameEnd = true;
    // Filled again after the end, so that IsGameEnd is the only thing left to hold the spawner
    // back.
    spawner->attackerPrefabArray = {"KungFuTestSwarm"};
    Frames(2);
    EXPECT_EQ(attackers->transform().children().size(), 3u) << "none after the end";
}

// Being ahead isn't enough: at 0.4 the fighter is too near for her to set off, and with him behind
// her she stands still instead of turning back.
TEST_F(KungFuGame, TheVipFollowsAFighterAheadOfHerAndNeverWalksLeft) {
    LoadQuietMatch();
    const struct {
        float fighterAhead;
        bool walks;
    } cases[] = {{2.0f, true}, {0.4f, false}, {-2.0f, false}};
    auto* anim = her->_anim.get();
    ASSERT_TRUE(anim);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fighterAhead);
        // Taken anew for each case, because she has moved since the last one and the distances are
        // relative to her.
        const float x0 = her->transform().position().x;
        player->transform().SetPosition({x0 + c.fighterAhead, kungfu::kGroundY, 0});
        Frames(1);
        // Measured from after one frame, which gives her time to react to the fighter's new place.
        // The 30 frames that follow are half a second, hence walkSpeed * 0.5.
        const float x1 = her->transform().position().x;
        Frames(30);
        const float moved = her->transform().position().x - x1;
        EXPECT_EQ(anim->GetBool("BoolHerWalk"), c.walks);
        if (c.walks)
            EXPECT_NEAR(moved, her->walkSpeed * 0.5f, 0.01f);
        else
            EXPECT_EQ(moved, 0.0f);
    }
}

TEST_F(KungFuGame, TheShredderDestroysWhatEntersIt) {
    LoadQuietMatch();
    GameObject* s = eng->CreateObject("Shredder");
    s->transform().SetPosition({20, kungfu::kGroundY, 0});
    auto* box = s->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // One unit wide around x = 20, so it reaches 20.5 and an attacker placed at 20.3 is inside
    // from the start.
    box->size = {1, 3};
    s->AddComponent<kungfu::Shredder>();
    // Held in a Ref because the attacker is expected to be gone when it is checked.
    Ref<GameObject> a(Spawn(kungfu::kBanditTemplate, 20.3f));
    Frames(5);
    EXPECT_FALSE(a);
}

}  // namespace
}  // namespace mugloo_test

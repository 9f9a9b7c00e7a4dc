/*
 * Drives the counter's GameManagerCounter and InputManagerCounter through a headless world, frame
 * by frame, and compares what a player would see and what is stored with the design. A test loads
 * the game, may replace the drawn waves or speeds, runs frames up to a status, presses the
 * buttons, and then reads the panel text, the score line, the saved best and the debug log. The
 * status goes from the panel through walking, the last walker leaving and a grace second to the
 * check, then back to the panel with the verdict. Tests that loop over cases share one world, so
 * they reset the saved best, the log or the scene between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "CounterFixture.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/GifRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/counter/ObjectMoveCounter.h"
#include "games/counter/SpawnPosition.h"

using namespace engine;
using counter::GameManagerCounter;
using counter::ObjectMoveCounter;
using counter::Wave;

namespace {

// Helpers that read the round and the score through gm, so LoadGame has to run before them. The
// ASSERT macros inside PlayRound leave only PlayRound: after a failure there the calling test
// carries on and can report follow-up failures.
class CounterGameTest : public mugloo_test::CounterFixture {
  protected:
    /// The text on the round panel.
    std::string PanelText() const { return gm->RoundDisplayText->text; }
    /// The text of the score line.
    std::string ScoreLine() const {
        // HighScoreText is a game object and not a text component, so the line is looked up in its
        // hierarchy.
        return gm->HighScoreText->GetComponentInChildren<Text>(true)->text;
    }
    /// Taps plus `n` times (through its button, as a player does).
    void TapPlus(int n) {
        // No frame runs between the presses, so TapPlus(3) is three presses in the same frame and
        // the game has to count each one. The status is not checked here: the caller must first
        // reach one that accepts taps.
        auto* plus = eng->Find("ClickAdd")->GetComponent<Button>();
        for (int i = 0; i < n; ++i) plus->Press();
    }
    /// Plays the current round: taps plus `taps` times once the walkers start, then runs to
    /// the check, after which the verdict is on the panel.
    void PlayRound(int taps) {
        ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking));
        TapPlus(taps);
        ASSERT_TRUE(RunToStatus(GameManagerCounter::kCheck));
        // The manager acts on kCheck one frame after entering it. By then the status is kPanel
        // again, so a caller that needs to see kCheck itself must run to it without this helper.
        Frames(1);
    }
    /// Every character walking now.
    std::vector<ObjectMoveCounter*> Walkers() const {
        // The result is a snapshot of raw pointers. A test that keeps walkers while frames run
        // wraps them in Ref, because a walker that leaves the street is gone.
        return eng->FindObjectsOfType<ObjectMoveCounter>();
    }
};

// ---- The rounds ---------------------------------------------------------------------------

TEST_F(CounterGameTest, EveryWaveIsDrawnWithinItsRoundsBoundsAndReachesBothEnds) {
    // (low, high, min good) per wave and the speed range, as the game is designed.
    const struct {
        float min, max;
        int w[3][3];
    } table[12] = {
        {0.04f, 0.06f, {{2, 5, 1}, {2, 6, 1}, {2, 6, 1}}},
        {0.06f, 0.08f, {{3, 6, 1}, {3, 6, 1}, {3, 5, 1}}},
        {0.08f, 0.10f, {{3, 6, 1}, {2, 6, 1}, {4, 5, 1}}},
        {0.10f, 0.11f, {{3, 6, 1}, {4, 6, 0}, {3, 4, 1}}},
        {0.10f, 0.11f, {{3, 7, 2}, {3, 7, 2}, {3, 7, 1}}},
        {0.11f, 0.12f, {{4, 7, 2}, {4, 7, 3}, {4, 7, 1}}},
        {0.11f, 0.12f, {{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}},
        {0.10f, 0.11f, {{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}},
        {0.10f, 0.11f, {{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}},
        {0.10f, 0.12f, {{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}},
        {0.11f, 0.12f, {{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}},
        {0.11f, 0.12f, {{5, 7, 2}, {4, 7, 2}, {4, 7, 1}}},
    };
    // Per round and wave: the smallest and largest MaxChars and NumGood seen.
    int minChars[12][3], maxChars[12][3], minGood[12][3], maxGoodGap[12][3];
    for (int r = 0; r < 12; ++r)
        for (int w = 0; w < 3; ++w) {
            // The minima start at 100, above what a wave can hold, and the maximum at -1, below
            // it, so the first seed replaces them. Despite its name, maxGoodGap keeps the smallest
            // NumBad seen, which is the distance from MaxChars to the largest share of good
            // characters.
            minChars[r][w] = minGood[r][w] = maxGoodGap[r][w] = 100;
            maxChars[r][w] = -1;
        }
    // Fixed seeds make the draws repeatable. There must be enough of them for both ends of each
    // range to turn up, because the checks after this loop demand the exact ends and not just
    // values within bounds.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Random::InitState(seed);
        const auto rounds = GameManagerCounter::DrawRounds();
        for (int r = 0; r < 12; ++r) {
            SCOPED_TRACE(r + 1);
            EXPECT_FLOAT_EQ(rounds[r].MinSpeed, table[r].min);
            EXPECT_FLOAT_EQ(rounds[r].MaxSpeed, table[r].max);
            for (int w = 0; w < 3; ++w) {
                const Wave& wave = rounds[r].Waves[w];
                // The table's high is exclusive. Round 1's first wave {2, 5, 1} means 2 to 4
                // characters, of which at least 1 and at most MaxChars - 1 are good, so a wave of
                // 4 has 1 to 3 good ones.
                const int low = table[r].w[w][0], high = table[r].w[w][1], good = table[r].w[w][2];
                ASSERT_GE(wave.MaxChars, low);
                ASSERT_LE(wave.MaxChars, high - 1);
                ASSERT_GE(wave.NumGood, good);
                ASSERT_GE(wave.NumBad, 1) << "every wave keeps a bad character";
                ASSERT_EQ(wave.NumGood + wave.NumBad, wave.MaxChars);
                minChars[r][w] = std::min(minChars[r][w], wave.MaxChars);
                maxChars[r][w] = std::max(maxChars[r][w], wave.MaxChars);
                minGood[r][w] = std::min(minGood[r][w], wave.NumGood);
                maxGoodGap[r][w] = std::min(maxGoodGap[r][w], wave.NumBad);
            }
        }
    }
    for (int r = 0; r < 12; ++r)
        for (int w = 0; w < 3; ++w) {
            SCOPED_TRACE(testing::Message() << "round " << r + 1 << " wave " << w + 1);
            EXPECT_EQ(minChars[r][w], table[r].w[w][0]);
            EXPECT_EQ(maxChars[r][w], table[r].w[w][1] - 1);
            EXPECT_EQ(minGood[r][w], table[r].w[w][2]);
            // NumBad is at least 1, as asserted above, so a smallest value of exactly 1 shows that
            // the upper end of NumGood was drawn.
            EXPECT_EQ(maxGoodGap[r][w], 1) << "NumGood reaches MaxChars - 1";
        }
    EXPECT_EQ(minGood[3][1], 0) << "round 4's second wave can have no good character";
    EXPECT_EQ(minChars[2][2], 4);
    EXPECT_EQ(maxChars[2][2], 4) << "round 3's last wave always has 4 characters";
}

TEST_F(CounterGameTest, ARoundStartsToWalkTwoSecondsAfterItsPanelAndTheStartShowsNoResults) {
    // The drawn speeds have to stay, since a fast game overwrites them with kFastSpeed and the
    // 0.04 and 0.06 expected below would not be found.
    LoadGame(false);
    EXPECT_EQ(gm->currentGameStatus, GameManagerCounter::kPanel);
    EXPECT_TRUE(gm->RoundDisplayPanel->activeSelf());
    EXPECT_EQ(PanelText(), "Round 1");
    for (GameObject* hidden : {gm->GameOverObject.get(), gm->HighScoreText.get(),
                               &gm->GameCompleteText->gameObject(), gm->ShareUI.get(),
                               gm->GameOverTitle.get()})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    EXPECT_FLOAT_EQ(gm->currentMinSpeed, 0.04f);
    EXPECT_FLOAT_EQ(gm->currentMaxSpeed, 0.06f);
    // The answer to a round is the sum of the good characters over its three waves, added up here
    // independently of the manager.
    int good = 0;
    for (const Wave& w : gm->gameRounds[0].Waves) good += w.NumGood;
    EXPECT_EQ(gm->totalGoodCharsInRound, good);

    ASSERT_TRUE(RunUntil([&] { return !gm->RoundDisplayPanel->activeSelf(); }, 3));
    // A frame is 1/60 s, so the tolerance of 0.03 allows a little under two frames. The panel
    // hides half a second before the first walker may appear.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.5, 0.03);
    EXPECT_TRUE(Walkers().empty());
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking, 3));
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 2.0, 0.03);
    // One character a frame, starting at once.
    Frames(2);
    EXPECT_EQ(gm->numberCharsCreated, std::min(2, gm->CurrentWave().MaxChars));
    EXPECT_TRUE(gm->FootStepsSound->isPlaying());
}

TEST_F(CounterGameTest, ARightCountOverAWaveWithoutGoodCharactersPassesAndTheCountCarriesAcrossWaves) {
    LoadGame();
    // Wave takes MaxChars, NumGood and NumBad. The answer is 1 + 0 + 1 = 2, and SetWaves
    // recomputes it because round 1 is the current one.
    SetWaves(1, Wave(2, 1, 1), Wave(3, 0, 3), Wave(2, 1, 1));
    ASSERT_EQ(gm->totalGoodCharsInRound, 2);
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking));
    TapPlus(1);
    // Through the wave without a good character the count stays.
    ASSERT_TRUE(RunUntil([&] { return gm->currentWave == 3; }, 10));
    EXPECT_EQ(im->CurrentCount, 1);
    EXPECT_EQ(im->CounterText->text, "1");
    TapPlus(1);
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kCheck));
    EXPECT_EQ(gm->NumberCharsOnScreen, 0) << "every walker left through an edge";
    EXPECT_TRUE(Walkers().empty());
    Frames(1);
    EXPECT_EQ(gm->currentGameStatus, GameManagerCounter::kPanel);
    EXPECT_EQ(PanelText(), "Yay!\n Number counted: 2\n Actual number: 2");
    EXPECT_FALSE(gm->GameOverTitle->activeSelf());

    // The next round's panel 1.5 s later; the round is set up 1.5 s after that, count at 0.
    ASSERT_TRUE(RunUntil([&] { return PanelText() == "Round 2"; }, 2));
    // The panel announces round 2 before the manager switches to it. While it shows, currentRound
    // and the count still belong to round 1, so waiting for the panel text alone is not enough to
    // work with the new round's data.
    EXPECT_EQ(gm->currentRound, 1);
    EXPECT_EQ(im->CurrentCount, 2);
    ASSERT_TRUE(RunUntil([&] { return gm->currentRound == 2; }, 2));
    EXPECT_EQ(im->CurrentCount, 0);
    EXPECT_EQ(im->CounterText->text, "0");
    EXPECT_EQ(gm->currentWave, 1);
    EXPECT_EQ(gm->numberCharsCreated, 0);
    int good = 0;
    for (const Wave& w : gm->gameRounds[1].Waves) good += w.NumGood;
    EXPECT_EQ(gm->totalGoodCharsInRound, good);
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking, 1));
}

TEST_F(CounterGameTest, PlusAndMinusCountWithAClickAndATapAndMinusStopsAtZero) {
    LoadGame(false);  // walkers at their own pace: the round outlasts the taps
    SetWaves(1, Wave(6, 1, 5), Wave(6, 1, 5), Wave(6, 1, 5));
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking));
    // The cases form a chain: each one's before is the previous one's after, running 0, 0, 1, 2,
    // 1, 0, 0. Reordering them breaks the assertion on the starting count. The first and last
    // press minus at zero, which must still click and move the hand while the count stays.
    const struct {
        bool plus;
        int before, after;
    } cases[] = {{false, 0, 0}, {true, 0, 1}, {true, 1, 2}, {false, 2, 1}, {false, 1, 0},
                 {false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.plus ? "plus at " : "minus at ") << c.before);
        ASSERT_EQ(im->CurrentCount, c.before);
        // The action runs no frame, so no other sound can start or end between the two voice
        // counts and the difference is the click alone.
        const size_t sounds = VoicesStartedBy([&] { c.plus ? im->ClickAdd() : im->ClickMinus(); });
        EXPECT_EQ(sounds, 1u) << "the click plays";
        EXPECT_EQ(im->CurrentCount, c.after);
        EXPECT_EQ(im->CounterText->text, std::to_string(c.after));
        Frames(1);
        EXPECT_EQ(im->HandAnimator->currentStateName(), "Click") << "the hand taps";
        // Half a second lets the tap animation end, so that the next case sees the hand go to
        // Click because of its own press.
        Frames(30);
        EXPECT_EQ(im->HandAnimator->currentStateName(), "Idle");
    }
}

TEST_F(CounterGameTest, OnTheDesktopUpAndPlusCountUpAndDownAndMinusCountDown) {
    LoadGame(false);
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking));
    // Two keys count up and two count down. The second Minus comes at 0 and must not go below it,
    // and Space stands for a key that does nothing here.
    const struct {
        KeyCode key;
        int after;
    } cases[] = {{KeyCode::UpArrow, 1}, {KeyCode::Plus, 2}, {KeyCode::DownArrow, 1},
                 {KeyCode::Minus, 0}, {KeyCode::Minus, 0}, {KeyCode::Space, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        input->KeyDown(c.key);
        Frames(1);
        // The release gets a frame of its own so the following case starts with the key up, which
        // matters where Minus is pressed twice in a row.
        input->KeyUp(c.key);
        Frames(1);
        EXPECT_EQ(im->CurrentCount, c.after);
    }
}

TEST_F(CounterGameTest, TapsOnThePanelAndInTheCheckFrameAreIgnoredWithoutASound) {
    LoadGame();
    // The real panel at the start of the game.
    const size_t atStart = VoicesStartedBy([&] { TapPlus(1); });
    EXPECT_EQ(atStart, 0u);
    EXPECT_EQ(im->CurrentCount, 0);
    Frames(1);
    EXPECT_EQ(im->HandAnimator->currentStateName(), "Idle");

    const struct {
        int status;
        bool accepted;
    } cases[] = {{GameManagerCounter::kPanel, false},   {GameManagerCounter::kWalking, true},
                 {GameManagerCounter::kLastGone, true}, {GameManagerCounter::kGrace, true},
                 {GameManagerCounter::kCheck, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The status is written by hand and no frame runs in this loop, so the manager cannot move
        // it on before the presses are judged.
        gm->currentGameStatus = c.status;
        im->CurrentCount = 1;
        const size_t sounds = VoicesStartedBy([&] { im->ClickAdd(); });
        EXPECT_EQ(sounds, c.accepted ? 1u : 0u);
        EXPECT_EQ(im->CurrentCount, c.accepted ? 2 : 1);
        const size_t minus = VoicesStartedBy([&] { im->ClickMinus(); });
        EXPECT_EQ(minus, c.accepted ? 1u : 0u);
        // An accepted pair goes from 1 to 2 and back to 1, while a refused pair leaves 1
        // untouched, so the count ends the same either way. Starting at 1 and not 0 makes a
        // wrongly accepted minus visible, since at 0 it would be clamped.
        EXPECT_EQ(im->CurrentCount, 1);
    }
}

TEST_F(CounterGameTest, TheGraceSecondStillCountsATapBeforeTheCheck) {
    LoadGame();
    SetWaves(1, Wave(2, 1, 1), Wave(2, 1, 1), Wave(2, 1, 1));
    // The answer is 1 + 1 + 1 = 3, so two taps are one short when the check comes.
    PlayRound(2);
    // Not yet: the check came before the third tap.
    EXPECT_EQ(PanelText(), "Boo!\n Number counted: 2\n Actual number: 3");

    // The wrong count ended that game, so the scene is loaded again and gm and im now refer to the
    // new managers. The waves have to be set again as well.
    LoadGame();
    SetWaves(1, Wave(2, 1, 1), Wave(2, 1, 1), Wave(2, 1, 1));
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking));
    TapPlus(2);
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kGrace));
    // 50 frames are about 0.83 s, which leaves some ten frames in which the late tap still counts.
    Frames(50);  // most of the grace second
    EXPECT_EQ(gm->currentGameStatus, GameManagerCounter::kGrace);
    TapPlus(1);
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kCheck, 1));
    Frames(1);
    EXPECT_EQ(PanelText(), "Yay!\n Number counted: 3\n Actual number: 3");
}

// ---- Characters ---------------------------------------------------------------------------

TEST_F(CounterGameTest, SixSpawnPointsAndSevenCharactersReuseFiveAtHalfSpeed) {
    // The drawn speeds are needed for the range checks below. They also keep the early walkers on
    // the street while the later ones spawn: at 0.06 units a frame, ten frames cover about 0.6 of
    // the 9 units.
    LoadGame(false);
    ASSERT_EQ(gm->SpawnPoints.size(), 6u);
    SetWaves(1, Wave(7, 3, 4), Wave(2, 1, 1), Wave(2, 1, 1));
    std::vector<float> laneOf;  // the shuffled spawn points' heights
    for (auto& sp : gm->SpawnPoints) laneOf.push_back(sp->transform().position().y);
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking));

    std::vector<Ref<ObjectMoveCounter>> spawned;
    // One character spawns per frame, so ten frames leave room for seven. Walkers already seen are
    // skipped by identity, which keeps the list in spawn order, and the index checks below rely on
    // that order.
    for (int f = 0; f < 10 && spawned.size() < 7; ++f) {
        const std::vector<ObjectMoveCounter*> now = Walkers();
        for (ObjectMoveCounter* w : now)
            if (std::none_of(spawned.begin(), spawned.end(), [&](auto& r) { return r.get() == w; }))
                spawned.emplace_back(w);
        Frames(1);
    }
    ASSERT_EQ(spawned.size(), 7u);
    // Expected spawn point per character: the first five of the shuffled six, then again.
    const int expected[7] = {0, 1, 2, 3, 4, 0, 1};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(spawned[i]);
        const auto& c = *spawned[i];
        EXPECT_NEAR(c.transform().position().y, laneOf[expected[i]], 1e-4);
        // The sixth and seventh characters share a lane with an earlier one and draw from half the
        // range: 0.04 to 0.06 becomes 0.02 to 0.03.
        const float lo = i < 5 ? 0.04f : 0.02f, hi = i < 5 ? 0.06f : 0.03f;
        EXPECT_GE(c.speed, lo);
        EXPECT_LE(c.speed, hi);
        auto* sp = gm->SpawnPoints[expected[i]]->GetComponent<counter::SpawnPosition>();
        EXPECT_EQ(c.moveLeftToRight, sp->DirectionLeftToRight);
        // A scale of -1 mirrors the walker, so its picture agrees with the direction of its spawn
        // point.
        EXPECT_FLOAT_EQ(c.transform().localScale().x, sp->DirectionLeftToRight ? 1.0f : -1.0f);
        EXPECT_EQ(c.gameObject().CompareTag("Good"), i < 3) << "the first NumGood are good";
    }
    for (auto& c : spawned)
        EXPECT_GT(std::fabs(c->transform().position().y - laneOf[5]), 1e-3)
            << "the sixth point is never used";
    EXPECT_TRUE(Debug::Contains("reset spawnpos"));
    EXPECT_TRUE(Debug::Contains("resetspawnpos"));
    EXPECT_EQ(gm->NumberCharsOnScreen, 7);
}

TEST_F(CounterGameTest, FromRoundEightBadCharactersComeFromTheFinalListEachAsLikely) {
    LoadGame();
    const struct {
        int round;
        const std::vector<std::string>* list;
    } cases[] = {{1, &counter::BadTemplates()},
                 {7, &counter::BadTemplates()},
                 {8, &counter::FinalBadTemplates()},
                 {12, &counter::FinalBadTemplates()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        // The round, wave and counter are set directly and SpawnCharacter is called by hand, so
        // rounds 7 and 8 can be compared without playing up to them. The few frames used here fall
        // within the opening panel, before the manager spawns walkers itself.
        gm->currentRound = c.round;
        gm->currentWave = 1;
        // With no good character in the wave, all 300 spawns have to pick from a bad list.
        gm->gameRounds[c.round - 1].Waves[0] = Wave(300, 0, 300);
        gm->numberCharsCreated = 0;
        std::map<std::string, int> seen;
        for (int i = 0; i < 300; ++i) gm->SpawnCharacter();
        Frames(1);
        for (ObjectMoveCounter* w : Walkers()) {
            ++seen[w->name()];
            Destroy(&w->gameObject());
        }
        // Destroyed walkers leave the scene by the end of this frame. Without it the next case
        // would count them too and its total would exceed 300.
        Frames(1);
        int total = 0;
        for (const auto& [name, n] : seen) {
            EXPECT_NE(std::find(c.list->begin(), c.list->end(), name), c.list->end()) << name;
            total += n;
        }
        EXPECT_EQ(total, 300);
        // The number of distinct names is checked as well, because a template that was not picked
        // at all has no entry in the map and the loop over shares would miss it.
        ASSERT_EQ(seen.size(), c.list->size());
        // A list of 6, for example, would give a share of 50 and accept 37.5 to 62.5 spawns of
        // each.
        const double share = 300.0 / static_cast<double>(c.list->size());
        for (const auto& [name, n] : seen) EXPECT_NEAR(n, share, share * 0.25) << name;
    }
}

TEST_F(CounterGameTest, GoodCharactersWearARandomSavedFaceOrKeepTheirOwn) {
    AddHub();
    const Color colours[] = {Color::red(), Color::blue()};
    for (int saved : {0, 2}) {
        SCOPED_TRACE(saved);
        // The second pass saves two characters and starts the game again.
        for (int i = 0; i < saved; ++i)
            AddCharacter("face" + std::to_string(i) + ".png", colours[i]);
        // Both log lines are checked for absence as well as presence, so what the first pass
        // logged must not reach the second.
        Debug::Clear();
        LoadGame();
        ASSERT_EQ(gm->customSprites.size(), static_cast<size_t>(saved));
        gm->currentGameStatus = GameManagerCounter::kWalking;
        // A wave of only good characters makes sure that each walker has the face child looked up
        // below.
        gm->gameRounds[0].Waves[0] = Wave(40, 40, 0);
        gm->numberCharsCreated = 0;
        for (int i = 0; i < 40; ++i) gm->SpawnCharacter();
        Frames(1);
        // Sprites are compared by address. A single entry therefore means that the walkers share
        // the same sprite object, not merely similar pictures.
        std::set<const Sprite*> faces;
        for (ObjectMoveCounter* w : Walkers()) {
            Transform* face = w->transform().Find(GameManagerCounter::kFaceChild);
            ASSERT_TRUE(face) << w->name();
            faces.insert(face->gameObject().GetComponent<SpriteRenderer>()->sprite.get());
        }
        if (saved == 0) {
            ASSERT_EQ(faces.size(), 1u) << "every template keeps the same cartoon face";
            EXPECT_TRUE(Debug::Contains("we don't have custom sprites"));
            EXPECT_FALSE(Debug::Contains("we have custom sprites"));
        } else {
            std::set<const Sprite*> custom;
            for (auto& sp : gm->customSprites) custom.insert(sp.get());
            // Equal sets demand that both saved faces turn up. With two equally likely faces, the
            // chance of missing one in 40 spawns is 2 * 0.5^40, which is negligible.
            EXPECT_EQ(faces, custom) << "both faces are worn, and only they";
            EXPECT_TRUE(Debug::Contains("we have custom sprites"));
            EXPECT_FALSE(Debug::Contains("we don't have custom sprites"));
        }
    }
    // Bad characters have no face to change.
    for (const std::string& bad : counter::FinalBadTemplates()) {
        GameObject* o = Instantiate(bad);
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->transform().Find(GameManagerCounter::kFaceChild)) << bad;
    }
}

TEST_F(CounterGameTest, TheTitleShowsTheBestAndPlayStartsTheGame) {
    eng->RegisterScene("HomeScene", [] {});
    const struct {
        int stored;
        const char* shown;
    } cases[] = {{0, "No best yet"}, {4, "Highscore: 4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteAll();
        // A stored value of 0 means the key is not written, so the first case shows the title of a
        // player who has no best.
        if (c.stored) PlayerPrefs::SetInt("highscore-g6", c.stored);
        Load(counter::kTitleScene);
        Frames(1);
        EXPECT_EQ(eng->Find("HighScoreText")->GetComponent<Text>()->text, c.shown);
        EXPECT_TRUE(eng->Find("OnClickVolume"));
    }
    eng->Find("OnClickStart")->GetComponent<Button>()->Press();
    Frames(1);
    EXPECT_EQ(eng->activeSceneName(), counter::kGameScene);
    // The back key leaves the game for its title menu.
    Frames(1);
    input->KeyDown(KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(eng->activeSceneName(), counter::kTitleScene);
}

// ---- The end --------------------------------------------------------------------------------

TEST_F(CounterGameTest, AWrongCountInRoundOneScoresZeroAndShowsTheResultsAtOnce) {
    LoadGame();
    // No tap is a wrong count whatever was drawn, because each of round 1's waves has at least one
    // good character and the answer is 3 or more.
    PlayRound(0);
    EXPECT_EQ(gm->finalRound, 0);
    EXPECT_EQ(PanelText(), "Boo!\n Number counted: 0\n Actual number: " +
                               std::to_string(gm->totalGoodCharsInRound));
    EXPECT_TRUE(gm->GameOverTitle->activeSelf());
    EXPECT_FALSE(gm->InGameUIObject->activeSelf());
    EXPECT_FALSE(im->Controls->activeSelf());
    EXPECT_FALSE(im->Hand->activeSelf());
    // No hub, so no advert: the results now.
    EXPECT_TRUE(gm->GameOverObject->activeSelf());
    EXPECT_TRUE(gm->ShareUI->activeSelf());
    EXPECT_TRUE(gm->HighScoreText->activeSelf());
    EXPECT_EQ(ScoreLine(), "Score: 0");
    // A score of 0 does not beat having no best, so nothing is written.
    EXPECT_FALSE(PlayerPrefs::HasKey("highscore-g6"));
    EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
    EXPECT_FALSE(gm->GameCompleteText->gameObject().activeSelf());
    // The verdict goes after 2 s; nothing starts again.
    ASSERT_TRUE(RunUntil([&] { return !gm->RoundDisplayPanel->activeSelf(); }, 2.1));
    // Five seconds are longer than the 3 s that lead from a right verdict to the next round, so a
    // wrongly started round would show.
    Frames(300);
    EXPECT_EQ(gm->currentGameStatus, GameManagerCounter::kPanel);
    EXPECT_TRUE(Walkers().empty());
    EXPECT_EQ(gm->currentRound, 1);
}

TEST_F(CounterGameTest, AllTwelveRoundsPassedScoreTwelveAndShowTheCompleteText) {
    LoadGame();
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        // The wait is for currentRound and not for the panel text, because totalGoodCharsInRound
        // changes only when the round is set up.
        ASSERT_TRUE(RunUntil([&] { return gm->currentRound == round; }, 5));
        ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking, 3));
        TapPlus(gm->totalGoodCharsInRound);
        ASSERT_TRUE(RunToStatus(GameManagerCounter::kCheck));
        Frames(1);
        ASSERT_EQ(PanelText().substr(0, 4), "Yay!");
    }
    ASSERT_TRUE(RunUntil([&] { return gm->GameOverObject->activeSelf(); }, 2));
    EXPECT_FALSE(gm->RoundDisplayPanel->activeSelf());
    EXPECT_EQ(gm->finalRound, 12);
    EXPECT_TRUE(gm->GameCompleteText->gameObject().activeSelf());
    EXPECT_FALSE(gm->GameOverTitle->activeSelf());
    EXPECT_FALSE(gm->InGameUIObject->activeSelf());
    EXPECT_TRUE(gm->ShareUI->activeSelf());
    EXPECT_TRUE(Debug::Contains("********************end game****************"));
    EXPECT_EQ(PlayerPrefs::GetInt("highscore-g6"), 12);
    // The line for a new best comes 1.5 s after the results, and 95 frames are about 1.58 s.
    Frames(95);
    EXPECT_EQ(ScoreLine(), "New Highscore: 12");
    // Nothing starts again.
    Frames(120);
    EXPECT_EQ(gm->currentRound, 12);
    EXPECT_EQ(gm->currentGameStatus, GameManagerCounter::kPanel);
    EXPECT_TRUE(Walkers().empty());
}

TEST_F(CounterGameTest, TheLastRoundsRightCountEndsTheGameWithTheScoreLineForTheBest) {
    // A score of 12 beats nothing stored and 11, so the line is held back for the celebration. It
    // only ties with 12, which is no new best, so the plain score shows at once.
    const struct {
        int storedBest;
        const char* lineAtOnce;  // null: hidden at first
        const char* lineLater;
    } cases[] = {{0, nullptr, "New Highscore: 12"}, {11, nullptr, "New Highscore: 12"},
                 {12, "Score: 12", "Score: 12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedBest);
        PlayerPrefs::DeleteAll();
        if (c.storedBest) PlayerPrefs::SetInt("highscore-g6", c.storedBest);
        LoadGame();
        // Jumping to round 12 and handing in two equal numbers plays the end of a perfect game
        // without its first eleven rounds.
        gm->currentRound = 12;
        gm->DisplayResults(5, 5);
        EXPECT_EQ(PanelText(), "Yay!\n Number counted: 5\n Actual number: 5");
        ASSERT_TRUE(RunUntil([&] { return gm->GameOverObject->activeSelf(); }, 1.6));
        EXPECT_FALSE(gm->RoundDisplayPanel->activeSelf());
        EXPECT_TRUE(gm->GameCompleteText->gameObject().activeSelf());
        EXPECT_EQ(gm->HighScoreText->activeSelf(), c.lineAtOnce != nullptr);
        if (c.lineAtOnce) {
            EXPECT_EQ(ScoreLine(), c.lineAtOnce);
        }
        Frames(95);
        EXPECT_TRUE(gm->HighScoreText->activeSelf());
        EXPECT_EQ(ScoreLine(), c.lineLater);
        EXPECT_EQ(PlayerPrefs::GetInt("highscore-g6"), 12);
    }
}

TEST_F(CounterGameTest, ANewBestWithoutAnAdvertShowsItsLineAndSoundLater) {
    // The score is the round before the one counted wrong. Round 3 scores 2, which beats 1, ties
    // with 2 and loses to 5; round 2 scores 1, which beats having no best. A tie is not a new
    // best.
    const struct {
        int storedBest;
        int round;  // the round counted wrong
        bool newBest;
    } cases[] = {{1, 3, true}, {2, 3, false}, {5, 3, false}, {0, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.storedBest << ", round " << c.round);
        PlayerPrefs::DeleteAll();
        if (c.storedBest) PlayerPrefs::SetInt("highscore-g6", c.storedBest);
        LoadGame();
        gm->currentRound = c.round;
        gm->currentGameStatus = GameManagerCounter::kPanel;
        gm->DisplayResults(1, 4);
        const int score = c.round - 1;
        EXPECT_EQ(gm->finalRound, score);
        EXPECT_TRUE(gm->GameOverObject->activeSelf());
        EXPECT_TRUE(gm->ShareUI->activeSelf()) << "the share controls come at once";
        EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
        EXPECT_EQ(gm->HighScoreText->activeSelf(), !c.newBest);
        if (!c.newBest) {
            EXPECT_EQ(ScoreLine(), "Score: " + std::to_string(score));
        }
        EXPECT_EQ(PlayerPrefs::GetInt("highscore-g6"), std::max(c.storedBest, score));

        Frames(85);  // 1.4 s: not yet
        EXPECT_EQ(gm->HighScoreText->activeSelf(), !c.newBest);
        // Together with the 85 frames before, this reaches 95 frames, so the 1.5 s mark falls
        // inside the measured stretch and the sound is counted when it starts.
        const size_t sounds = VoicesStartedBy([&] { Frames(10); });
        EXPECT_TRUE(gm->HighScoreText->activeSelf());
        if (c.newBest) {
            EXPECT_EQ(ScoreLine(), "New Highscore: " + std::to_string(score));
            EXPECT_GE(sounds, 1u) << "the high-score sound";
            EXPECT_TRUE(Debug::Contains("inside TriggerWinCondition " + std::to_string(score)));
        } else {
            EXPECT_EQ(sounds, 0u);
        }
        // The log outlives the reload, and without clearing it the next case would find this one's
        // preview and win lines.
        Debug::Clear();
    }
}

TEST_F(CounterGameTest, WithAnAdvertTheResultsFollowItsClosing) {
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    LoadGame();
    // The advert has to be ready before the round ends, as that is when it is shown.
    ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
    PlayRound(0);
    EXPECT_TRUE(AdsNetwork::Get().showingInterstitial());
    EXPECT_FALSE(gm->GameOverObject->activeSelf());
    EXPECT_TRUE(gm->RoundDisplayPanel->activeSelf());

    ASSERT_TRUE(AdsNetwork::Get().CloseAd());
    EXPECT_TRUE(Debug::Contains("afterad called in people counter"));
    EXPECT_TRUE(gm->gameEndAfterAd);
    EXPECT_FALSE(gm->GameOverObject->activeSelf()) << "AfterAd only sets the flag";
    // Closing the advert runs no frame. The manager sees the flag in its next update, clears it
    // and shows the results there.
    Frames(1);
    EXPECT_FALSE(gm->gameEndAfterAd);
    EXPECT_TRUE(gm->GameOverObject->activeSelf());
    EXPECT_TRUE(gm->ShareUI->activeSelf());
    EXPECT_TRUE(Debug::Contains("GameEndAfterAd called in people counter"));
    EXPECT_EQ(ScoreLine(), "Score: 0");
    ASSERT_TRUE(RunUntil([&] { return !gm->RoundDisplayPanel->activeSelf(); }, 2.1));
}

// Switches the drawing on for the recording. SetUp asks Draws() before the test body runs, so the
// choice has to come from a class and cannot be made inside a test.
class CounterGifTest : public CounterGameTest {
  protected:
    bool Draws() const override { return true; }
};

TEST_F(CounterGifTest, TheGifRecordsAThreeSecondWindowOfEachRoundAndKeepsTheLast) {
    // Round 1 keeps its walking pace so that it is still running when the recording window closes
    // about 4 s in.
    LoadGame(false);
    GifRecorder* rec = gm->gifShare->recorder();
    ASSERT_TRUE(rec);
    SetWaves(1, Wave(2, 1, 1), Wave(2, 1, 1), Wave(2, 1, 1));
    struct Point {
        double at;  // seconds after the round was set up
        bool recording;
    };
    // Runs to the first frame at or after each point and compares the recorder's state there. Time
    // only moves forward, so the points must be in ascending order and still lie ahead.
    auto holds = [&](double setupAt, std::initializer_list<Point> points) {
        for (const Point& p : points) {
            SCOPED_TRACE(p.at);
            ASSERT_TRUE(RunUntil([&] { return Time::timeSinceLevelLoad() >= setupAt + p.at; }, 10));
            EXPECT_EQ(rec->isRecording(), p.recording);
        }
    };
    const double start = 1.0 / 60;  // the first frame ran the manager's start
    // The points lie 0.1 s, or six frames, either side of the start at 1 s and the stop at 4 s.
    holds(start, {{0.9, false}, {1.1, true}});
    ASSERT_TRUE(RunToStatus(GameManagerCounter::kWalking));
    // Three taps match the answer 1 + 1 + 1, so the round passes and a second one follows. They
    // come at about 2 s, between the points checked before and after.
    TapPlus(3);
    holds(start, {{3.9, true}, {4.1, false}});
    EXPECT_NEAR(static_cast<double>(rec->frameCount()), 45, 2) << "3 s at 15 frames a second";
    // The later waves and rounds walk fast, to keep the test short.
    for (auto& r : gm->gameRounds) r.MinSpeed = r.MaxSpeed = kFastSpeed;

    ASSERT_TRUE(RunUntil([&] { return gm->currentRound == 2; }, 40));
    // RunUntil stops in the frame that set round 2 up, so the current time is the origin for its
    // points.
    holds(Time::timeSinceLevelLoad(), {{0.9, false}, {1.1, true}, {3.9, true}, {4.1, false}});
    // The count is 45 again and not 90, because the second window replaces the first.
    EXPECT_NEAR(static_cast<double>(rec->frameCount()), 45, 2) << "only the latest window";
    // Round 2 is not counted: it ends wrong, with the results at once.
    ASSERT_TRUE(RunUntil([&] { return gm->GameOverObject->activeSelf(); }, 20));
    EXPECT_EQ(gm->finalRound, 1);
    EXPECT_FALSE(rec->isRecording());
    // Two rounds give two starts and two stops. The second window had closed by itself before the
    // game ended, so the end adds the preview but no third stop.
    EXPECT_EQ(CountLines("Gif - startCapture"), 2);
    EXPECT_EQ(CountLines("Gif - stopCapture"), 2) << "the end does not stop it again";
    EXPECT_EQ(CountLines("Gif - PreviewCapture"), 1);
}

}  // namespace

// Rounds: counting, reports, faces on the rows, and the sweep of enemies left off screen.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "InvadersFixture.h"
#include "engine/Debug.h"
#include "games/invaders/RoundProgressHelper.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Stands in for the manager: records what rounds report.
class ReportRecorder : public Component, public RoundManagement {
  public:
    int roundsOver = 0;
    std::vector<std::pair<int, int>> challenges;
    // Each report is kept as a pair of enemies killed and enemies the round began with.
    void OnChallengeRoundOver(int killed, int max) override { challenges.emplace_back(killed, max); }
    void OnRoundOver() override { ++roundsOver; }
};

class InvadersRoundTest : public mugloo_test::InvadersFixture {
  protected:
    // The recorder takes the manager's place under the GameController tag. The tests add it before
    // they make a round, so that it is there to receive the round's reports.
    ReportRecorder* AddRecorder() {
        GameObject* o = eng->CreateObject("GameManager");
        o->tag = Tags::GameController;
        return o->AddComponent<ReportRecorder>();
    }
    Round* MakeRound(RoundType type, int enemies) {
        // The positions come from a lambda that is called on the spot. Four enemies stand at x -2,
        // -1.5, -1 and -0.5. Each call registers the template again under the same name, so a test
        // can make rounds of different types in turn.
        RoundTemplate("TestRound", type, [&] {
            std::vector<Vec2> p;
            for (int i = 0; i < enemies; ++i) p.push_back({-2.0f + 0.5f * static_cast<float>(i), 1});
            return p;
        }());
        GameObject* o = Instantiate("TestRound");
        return o ? o->GetComponent<Round>() : nullptr;
    }
    static std::vector<RoundEnemyImpl*> Links(Round* r) {
        return r->GetComponentsInChildren<RoundEnemyImpl>(true);
    }
};

// Waves and boss rounds report that they are over, while a challenge round reports its kills out
// of its starting number instead. Escaped enemies help to end a round but are not counted as
// kills.
TEST_F(InvadersRoundTest, ReportsByTypeWithKillsCountedAndEscapesNot) {
    struct Case {
        RoundType type;
        int kills, escapes;
        int roundsOver;
        std::vector<std::pair<int, int>> challenges;
    };
    const Case cases[] = {
        {RoundType::Wave, 3, 1, 1, {}},
        {RoundType::Boss, 4, 0, 1, {}},
        {RoundType::Challenge, 0, 4, 0, {{0, 4}}},  // every enemy escaped: nothing killed
        {RoundType::Challenge, 3, 1, 0, {{3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ReportRecorder* rec = AddRecorder();
        // The round destroys itself when it ends, so it is held in a Ref that can be checked
        // afterwards.
        Ref<Round> round = MakeRound(c.type, 4);
        ASSERT_TRUE(round);
        EXPECT_EQ(round->maxEnemies(), 4);
        // Collected once, before any enemy is removed, so that the indexes below stay fixed.
        auto links = Links(round);
        // The index carries on from the first loop to the second. With 3 kills and 1 escape,
        // enemies 0 to 2 are killed and enemy 3 escapes.
        int i = 0;
        for (; i < c.kills; ++i) links[static_cast<size_t>(i)]->GetComponent<EnemyHealth>()->Kill(false);
        for (int e = 0; e < c.escapes; ++e, ++i) links[static_cast<size_t>(i)]->EscapedWave();
        // The reports are read before any frame has run, because the round makes them within the
        // call that removes its last enemy.
        EXPECT_EQ(rec->roundsOver, c.roundsOver);
        EXPECT_EQ(rec->challenges, c.challenges);
        Frames(1);
        EXPECT_FALSE(round) << "a finished round destroys itself";
        // Without this the next case would have two objects under the controller tag, one of them
        // with old counts.
        Destroy(&rec->gameObject());
        Frames(1);
    }
}

TEST_F(InvadersRoundTest, OnlyTheLastCountedEnemyEndsTheRound) {
    ReportRecorder* rec = AddRecorder();
    Round* round = MakeRound(RoundType::Wave, 3);
    int removed = 0;
    // The event fires for kills and escapes alike, which is why it reaches 3 while the kill count
    // ends at 2.
    round->onEnemyRemoved.Subscribe([&] { ++removed; });
    auto links = Links(round);
    links[0]->GetComponent<EnemyHealth>()->Kill(false);
    links[1]->EscapedWave();
    EXPECT_EQ(round->enemiesRemaining(), 1);
    EXPECT_EQ(rec->roundsOver, 0);
    links[2]->GetComponent<EnemyHealth>()->Kill(false);
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(rec->roundsOver, 1);
    // Read before a frame runs, because the finished round is about to destroy itself.
    EXPECT_EQ(round->enemiesKilled(), 2);
}

// ---- Faces on the rows ----------------------------------------------------------------------

class InvadersFacesTest : public InvadersRoundTest {
  protected:
    // Builds a round with five rows of three renderers, all showing the same sprite of their own,
    // plus five other sprites to serve as faces. The rows are numbered from 1.
    void SetUp() override {
        InvadersRoundTest::SetUp();
        own = Sprite::Load("invaders/alien_face.svg", 100, 0, 0.1f);
        // The faces share one picture, but the second argument differs for each, so that they are
        // five different sprites when RowFaces compares them.
        for (int i = 0; i < 5; ++i) faces.push_back(Sprite::Load("common/star.svg", 100 + i, 0, 0.1f));
        GameObject* o = eng->CreateObject("Round");
        round = o->AddComponent<Round>();
        for (int row = 1; row <= 5; ++row)
            for (int k = 0; k < 3; ++k) {
                auto* r = eng->CreateObject("Face", &o->transform())->AddComponent<SpriteRenderer>();
                r->sprite = own;
                round->Row(row).emplace_back(r);
            }
    }
    /// For each row, the index of the face its renderers show (-1: their own sprite; -2: mixed).
    std::vector<int> RowFaces() {
        std::vector<int> out;
        for (int row = 1; row <= 5; ++row) {
            // -3 means that nothing in the row has been looked at yet, so the first renderer sets
            // the value. Faces 0, 1, 1 give 0, then -2, and it stays at -2 because no index is
            // ever -2.
            int seen = -3;
            for (auto& r : round->Row(row)) {
                int idx = -1;
                for (size_t f = 0; f < faces.size(); ++f)
                    if (r->sprite == faces[f]) idx = static_cast<int>(f);
                seen = seen == -3 || seen == idx ? idx : -2;
            }
            out.push_back(seen);
        }
        return out;
    }
    SpritePtr own;
    std::vector<SpritePtr> faces;
    Round* round = nullptr;
};

// A row takes the face at its own place in the list, and rows beyond the end of the list take the
// first. With three faces, rows 4 and 5 therefore show face 0.
TEST_F(InvadersFacesTest, EachRowTakesItsFaceOrTheFirst) {
    const struct {
        size_t count;
        std::vector<int> expected;
    } cases[] = {
        {1, {0, 0, 0, 0, 0}},
        {3, {0, 1, 2, 0, 0}},
        {5, {0, 1, 2, 3, 4}},
        {0, {-1, -1, -1, -1, -1}},  // no faces: the template's sprites stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Puts the original sprites back, since faces left from the case before would hide what
        // this one does, above all when the list is empty.
        for (int row = 1; row <= 5; ++row)
            for (auto& r : round->Row(row)) r->sprite = own;
        std::vector<SpritePtr> list(faces.begin(), faces.begin() + static_cast<long>(c.count));
        GameManager::ApplyFaces(*round, list);
        EXPECT_EQ(RowFaces(), c.expected);
    }
    EXPECT_TRUE(Debug::Contains("set row 5 custom"));
    EXPECT_TRUE(Debug::Contains("************"));
}

// The face of each renderer in row 1 is picked at random, so the test can ask only that it is no
// longer the original.
TEST_F(InvadersFacesTest, ARandomRoundChangesOnlyRowOne) {
    round->randomRowEnemies = true;
    GameManager::ApplyFaces(*round, faces);
    for (auto& r : round->Row(1)) EXPECT_NE(r->sprite, own);
    const std::vector<int> rows = RowFaces();
    // Rows count from 1 but the results from 0, hence the step back by one.
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(rows[static_cast<size_t>(row - 1)], -1) << row;
}

// ---- The off-screen sweep -----------------------------------------------------------------------

class InvadersSweepTest : public mugloo_test::InvadersFixture {
  protected:
    // Both templates have the same ten enemies, from x -2 to 1.6 and so inside the view. They
    // differ only in type, which isolates the effect of the round type on the sweep.
    void SetUp() override {
        InvadersFixture::SetUp();
        AddCamera();
        std::vector<Vec2> ten;
        for (int i = 0; i < 10; ++i) ten.push_back({-2.0f + 0.4f * static_cast<float>(i), 2});
        RoundTemplate("SweepWave", RoundType::Wave, ten);
        RoundTemplate("SweepChallenge", RoundType::Challenge, ten);
    }
    /// A bare manager playing `round`, with the sweep watching it.
    void Play(const std::string& round) {
        {
            Engine::BuildScope scope(*eng);  // fields in place before they wake, as in a scene
            GameObject* o = eng->CreateObject("GameManager");
        o->tag = Tags::GameController;
        gm = o->AddComponent<GameManager>();
        gm->roundPrefabs = {round};
        helper = eng->CreateObject("RoundProgressHelper")->AddComponent<RoundProgressHelper>();
        helper->gameManager = gm;
        }
        // The manager starts its round in this first frame, so currentRound is empty before it.
        Frames(1);
        ASSERT_TRUE(gm->currentRound());
    }
    /// Kills all but the last three enemies and puts the last one off screen.
    Ref<EnemyHealth> LeaveThreeWithOneOffScreen() {
        auto enemies = gm->currentRound()->GetComponentsInChildren<EnemyHealth>();
        // Of ten enemies the first seven are killed. Adding 3 to the index, not taking it from the
        // size, keeps the unsigned sum from wrapping when there are fewer than three.
        for (size_t i = 0; i + 3 < enemies.size(); ++i) enemies[i]->Kill(false);
        // The view ends at x 2.8125, so 20 is far outside it.
        enemies.back()->transform().SetPosition({20, 2, 0});
        return enemies.back();
    }
    GameManager* gm = nullptr;
    RoundProgressHelper* helper = nullptr;
};

// The seven enemies killed by the helper and the one swept away make 8 kills, and 2 remain. The
// round goes on, because the sweep removes just the enemy that was off screen.
TEST_F(InvadersSweepTest, AnEnemyOffScreenNearTheEndIsDestroyedAsAKill) {
    Play("SweepWave");
    Ref<Round> round = gm->currentRound();
    Ref<EnemyHealth> lost = LeaveThreeWithOneOffScreen();
    // Checks every 4 s, then looks again 3 s later.
    ASSERT_TRUE(RunUntil([&] { return !lost; }, 9.0));
    ASSERT_TRUE(round);
    EXPECT_EQ(round->enemiesRemaining(), 2);
    EXPECT_EQ(round->enemiesKilled(), 8);
}

TEST_F(InvadersSweepTest, ANewRoundDuringTheSecondLookCancelsIt) {
    Play("SweepWave");
    Ref<EnemyHealth> lost = LeaveThreeWithOneOffScreen();
    // The first check comes at 4 s, so a wait of 5 s catches the moment when the second look is
    // pending but has not run.
    ASSERT_TRUE(RunUntil([&] { return helper->pendingChecks() > 0; }, 5.0));
    // The event is raised by hand while the old round and its lost enemy are still there. The
    // enemy's survival therefore shows that the event itself cancels the look.
    gm->onRoundStart.Invoke();  // a round starts while the look is pending
    // One second longer than the 3 s after which the look would have destroyed the enemy.
    Frames(4 * 60);
    EXPECT_TRUE(lost) << "the look was cancelled";
    EXPECT_EQ(helper->pendingChecks(), 0u);
}

TEST_F(InvadersSweepTest, NothingIsSweptOutsideWaves) {
    Play("SweepChallenge");
    EXPECT_TRUE(helper->watched().empty());
    Ref<EnemyHealth> lost = LeaveThreeWithOneOffScreen();
    // 10 s would be enough for a check and its second look, which take 7 s together in a wave.
    Frames(10 * 60);
    EXPECT_TRUE(lost);
}

}  // namespace

}  // namespace invaders_test

// The goalkeeper game's rules in its scene: the result line, the crowd's faces, where kicks
// aim, the result row, the ball's flight and decision, which swipes count, the keeper's walk
// back, and the end of the game with and without an advert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GoalkeeperFixture.h"
#include "characters/DataService.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/AdsNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/goalkeeper/Ball.h"
#include "games/goalkeeper/Goal.h"
#include "games/goalkeeper/GoalDisplay.h"
#include "games/goalkeeper/Goalkeeper.h"
#include "games/goalkeeper/SwipeControl.h"

using namespace engine;
using goalkeeper::Ball;
using goalkeeper::BallStatus;
using goalkeeper::GameManagerGoalkeeper;
using goalkeeper::Goalkeeper;
using Status = GameManagerGoalkeeper::GameStatus;

namespace {

// Shared helpers for tests that drive the scene by hand: they set public fields of the game
// manager, call its result methods directly and step frames themselves. A test that loops over
// cases calls StartGame or Load again inside the loop, so one case's kicks and saves don't carry
// into the next.
class GoalkeeperGameTest : public mugloo_test::GoalkeeperFixture {
  protected:
    // The seventh kick goes in: final whistle, 2 s, the result line, then the run's end.
    void EndWithSaves(GameManagerGoalkeeper* gm, int saves) {
        // The saves must be in place before GoalScored runs. A goal adds nothing to goalSaved, so
        // the number given here is the one the result line shows: 4 stays 4 out of 7.
        gm->goalSaved = saves;
        // Being on the last kick is what makes the following goal end the game instead of leading
        // to another kick.
        gm->currentKick = gm->maxKicks;
        gm->GoalScored();
    }
    // GameOverObject is separate from ResultsPanel, which comes up with the result line. While an
    // advert shows, ResultsPanel is already active and this one is still hidden.
    bool PanelShown(GameManagerGoalkeeper* gm) const { return gm->GameOverObject->activeSelf(); }

    // A ball of our own, on the spot, then kicked at `target`.
    Ball* Kick(Vec2 target) {
        // This ball comes on top of the game's own kicks, so a test can choose the target and hold
        // the pointer from the first moment of flight.
        GameObject* o = Instantiate(goalkeeper::kBallTemplate);
        EXPECT_TRUE(o);
        // One frame lets the new object's components start before InitBall sends the ball off.
        Frames(1);
        auto* ball = o->GetComponent<Ball>();
        ball->InitBall(target.x, target.y, 0);
        return ball;
    }
};

// Four saves is the lowest winning count, so 4 and 3 test both sides of the limit, and 7 and 0
// test the ends of the range. The line's wording, its delay and the state the game is left in are
// checked for each count.
TEST_F(GoalkeeperGameTest, FourSavesWinAndThreeAreBooed) {
    const struct {
        int saves;
        const char* line;
    } cases[] = {
        {4, "You Win! Goals Saved: 4/7"},
        {3, "Boo! Goals Saved: 3/7"},
        {7, "You Win! Goals Saved: 7/7"},
        {0, "Boo! Goals Saved: 0/7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saves);
        GameManagerGoalkeeper* gm = StartGame();
        ASSERT_TRUE(gm);
        EXPECT_FALSE(gm->GoalsSavedText->gameObject().activeSelf());
        EXPECT_FALSE(gm->ResultsPanel->activeSelf());
        EndWithSaves(gm, c.saves);
        // Frames run at 60 a second, so this checks 1 s after the whistle. The 65 frames that
        // follow bring the total to 125, about 2.08 s, just past the 2 s wait.
        Frames(60);
        EXPECT_FALSE(gm->ResultsPanel->activeSelf()) << "the line waits 2 s after the whistle";
        Frames(65);
        EXPECT_TRUE(gm->ResultsPanel->activeSelf());
        EXPECT_TRUE(gm->GoalsSavedText->gameObject().activeInHierarchy());
        EXPECT_EQ(gm->GoalsSavedText->text, c.line);
        // The finished game rests in INBETWEENROUND, not in GAMEOVER. Swipes don't count in either
        // state.
        EXPECT_EQ(gm->currentGameStatus, Status::INBETWEENROUND);
    }
}

// The crowd wears the other characters' faces; each face file is a flat colour.
TEST_F(GoalkeeperGameTest, TheCrowdWearsTheOtherCharactersFaces) {
    // The hub has to be there before faces are saved and the scene is loaded.
    AddHub();
    Frames(1);
    // Entries 0 to 2 are for ordinary characters. Entry 3, yellow, is kept for the default
    // character, so its colour in the crowd can't be mistaken for another face.
    const Color colours[] = {Color::red(), Color::blue(), Color::green(), Color(1, 1, 0, 1)};
    auto& data = characters::DataService::Instance().SaveData();
    auto addFace = [&](int i) {
        const std::string path =
            shell::GameSettings::SAVE_DATA_PATH + "/face" + std::to_string(i) + ".png";
        EXPECT_TRUE(Bitmap(500, 500, colours[i]).SavePng(path));
        // The id AddPlayer returns is what the first and last cases store as the default
        // character.
        return data.AddPlayer(path);
    };
    struct Case {
        const char* what;
        int faces;  // characters besides the default one
        bool withDefault;
        size_t figures;
        bool inOrder;  // figure i shows face i; otherwise any of the faces
    };
    const Case cases[] = {
        {"three faces, three figures", 3, true, 3, true},
        {"two faces, five figures", 2, false, 5, false},
        {"only a default character", 0, true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save data is a singleton that outlives a scene load, so players and the default id
        // from the previous case are removed first.
        data.AllPlayers.clear();
        data.DefaultCharacterId.clear();
        // The default character is added before the others. With three more faces, figure 0 must
        // still show face 0, which proves the default is skipped and not just last in line.
        if (c.withDefault) data.DefaultCharacterId = addFace(3);
        for (int i = 0; i < c.faces; ++i) addFace(i);
        // Load is used instead of StartGame because no frame may run yet: the crowd gets its faces
        // in the first frame, and the list must be shortened and the scene pictures noted before
        // that.
        Load(goalkeeper::kGameScene);
        auto* gm = eng->FindObjectOfType<GameManagerGoalkeeper>();
        ASSERT_TRUE(gm);
        ASSERT_GE(gm->crowdSprites.size(), c.figures);
        // Shortening the list sets the ratio of figures to faces. Three figures for three faces
        // gives a fixed order, while five figures for two faces means faces must repeat.
        gm->crowdSprites.resize(c.figures);
        std::vector<SpritePtr> before;
        for (auto& f : gm->crowdSprites)
            before.push_back(f->GetComponent<SpriteRenderer>()->sprite);
        Frames(1);
        for (size_t i = 0; i < c.figures; ++i) {
            const SpritePtr& s = gm->crowdSprites[i]->GetComponent<SpriteRenderer>()->sprite;
            ASSERT_TRUE(s);
            if (c.faces == 0) {
                EXPECT_EQ(s, before[i]) << "figure " << i << " keeps its scene picture";
                continue;
            }
            // The middle pixel of the 500 x 500 picture is enough to tell which face it is, since
            // the file is one flat colour.
            const Color got = s->texture->pixels().GetPixel(250, 250);
            if (c.inOrder) {
                EXPECT_EQ(got, colours[i]) << "figure " << i;
            } else {
                bool known = false;
                for (int f = 0; f < c.faces; ++f) known |= got == colours[f];
                EXPECT_TRUE(known) << "figure " << i << " shows one of the faces";
            }
            EXPECT_NE(got, colours[3]) << "the default character stays out of the crowd";
        }
    }
}

// Targets keep 0.6 from the edges. The goal 4.6 wide around x 0.4 spans -1.9 to 2.7, so x must
// fall in -1.3 to 2.1. The one 1.5 wide leaves 0.3 to 0.7. The one 1.0 wide has no room for two
// margins, and x falls back to the middle.
TEST_F(GoalkeeperGameTest, KickTargetsKeepAwayFromTheGoalsEdges) {
    const struct { Vec2 size; } goals[] = {{{4.6f, 2.8f}}, {{1.5f, 1.3f}}, {{1.0f, 3.0f}}};
    for (const auto& g : goals) {
        SCOPED_TRACE(std::to_string(g.size.x) + " x " + std::to_string(g.size.y));
        GameObject* o = eng->CreateObject("Goal");
        o->transform().SetPosition({0.4f, 1.1f, 0});
        o->AddComponent<BoxCollider2D>()->size = g.size;
        auto* goal = o->AddComponent<goalkeeper::Goal>();
        // The goal takes m_Min and m_Max from its collider once it has started, so they can be
        // read after this frame and not before.
        Frames(1);
        const Vec3 lo = goal->m_Min, hi = goal->m_Max;
        EXPECT_NEAR(lo.x, 0.4f - g.size.x / 2, 1e-4);
        EXPECT_NEAR(hi.y, 1.1f + g.size.y / 2, 1e-4);
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < 400; ++i) {
            const Vec3 p = goal->GetRandomPosition();
            EXPECT_EQ(p.z, 0);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            // 1.2 is twice the 0.6 margin, the narrowest width that still leaves a range to pick
            // from. The heights used here, 1.3 and more, are above it, so y needs no such case.
            if (g.size.x >= 1.2f) {
                ASSERT_GE(p.x, lo.x + 0.6f - 1e-5f);
                ASSERT_LE(p.x, hi.x - 0.6f + 1e-5f);
            } else {
                ASSERT_NEAR(p.x, 0.4f, 1e-5f) << "too narrow: the middle";
            }
            ASSERT_GE(p.y, lo.y + 0.6f - 1e-5f);
            ASSERT_LE(p.y, hi.y - 0.6f + 1e-5f);
        }
        // A target stuck at one point would pass the range checks, so the wide goal must also show
        // spread: its range is 4.6 - 1.2 = 3.4, and 400 picks must cover more than 80 percent of
        // it, 2.72.
        if (g.size.x > 2) {
            EXPECT_GT(maxX - minX, (g.size.x - 1.2f) * 0.8f) << "spread over the goal";
        }
        // Removed at once, so that goals from earlier sizes don't pile up in the world.
        eng->DestroyImmediate(o);
    }
}

TEST_F(GoalkeeperGameTest, TheResultRowFillsFromLeftToRight) {
    GameManagerGoalkeeper* gm = StartGame();
    ASSERT_TRUE(gm);
    auto* row = gm->goalDisplay.get();
    ASSERT_EQ(row->GoalStatusImages.size(), 7u);
    // Taken before the first kick is decided, this is the picture an image must keep until its own
    // turn.
    const SpritePtr empty = row->GoalStatusImages[0]->sprite;
    const bool goals[] = {false, true, true, false, false, true, false};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k + 1);
        // Kicks count from 1 and images from 0, so kick k + 1 fills image k. By the next pass the
        // result reported below has moved the count on by one.
        EXPECT_EQ(gm->currentKick, k + 1);
        if (goals[k])
            gm->GoalScored();
        else
            gm->GoalSaved();
        // The whole row is looked at after each kick, so a result that changes an earlier image or
        // fills a later one early is caught too.
        for (int i = 0; i < 7; ++i) {
            const SpritePtr& s = row->GoalStatusImages[static_cast<size_t>(i)]->sprite;
            if (i > k)
                EXPECT_EQ(s, empty) << "image " << i + 1 << " waits for its kick";
            else
                EXPECT_EQ(s, goals[i] ? row->GoalImageSprite : row->SavedImageSprite) << i + 1;
        }
        Frames(1);
    }
    EXPECT_EQ(gm->goalSaved, 4);
    // Outside the row: nothing changes.
    row->SetGoalStatus(0, true);
    // Kick numbers run from 1 to 7, so 0 and 8 are the nearest values outside the row on either
    // side. Both must be ignored without touching memory beyond the images.
    row->SetGoalStatus(8, false);
    EXPECT_EQ(row->GoalStatusImages[0]->sprite, row->SavedImageSprite);
}

// The scale is distance / 10 * 2, but not less than 0.5. At 5 units that gives 1, at 2.5 exactly
// 0.5, and at 1 the formula's 0.2 is raised to 0.5. There is no upper limit: 15 units give 3.
TEST_F(GoalkeeperGameTest, TheBallShrinksFromTwiceItsSizeAtTenUnitsToHalfFromTwoAndAHalf) {
    const struct {
        float distance, scale;
    } cases[] = {{10, 2}, {5, 1}, {2.5f, 0.5f}, {1, 0.5f}, {0, 0.5f}, {15, 3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Ball::ScaleAt(c.distance), c.scale) << c.distance;

    // In flight: a kick from the spot to a point 10 units away.
    StartGame();
    Ball* ball = Kick({0, 7.2f});
    bool sawHalf = false;
    // At 15 units a second the 10 units take about 40 frames. The limit of 60 stops the loop if
    // the ball never arrives.
    for (int f = 0; f < 60 && ball->currentBallStatus == BallStatus::KICKING; ++f) {
        Frames(1);
        const Vec3 s = ball->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, std::max(ball->currentDistance / 10 * 2, 0.5f));
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.z, 0);
        EXPECT_GE(s.x, 0.5f);
        if (ball->currentDistance <= 2.5f) {
            EXPECT_EQ(s.x, 0.5f);
            sawHalf = true;
        }
        // The first frame covers 15 / 60 = 0.25 units, leaving 9.75 and a scale of 1.95. This ties
        // the size to the distance still to go and fixes the ball's speed.
        if (f == 0) {
            EXPECT_NEAR(s.x, 2 * (10 - 15.0f / 60) / 10, 1e-3);
        }
    }
    EXPECT_TRUE(sawHalf);
    EXPECT_EQ(ball->transform().position().y, 7.2f) << "it stops exactly on the target";
}

// Where the ball arrives decides the kick: a "Player" collider within 0.3 saves it, whatever
// the ball flew through on its way.
TEST_F(GoalkeeperGameTest, OnlyAKeeperPartWithinTheBallsRadiusWhereItArrivesSavesTheKick) {
    const struct {
        const char* what;
        float gap;  // from the top of the head
        bool saved;
    } cases[] = {
        {"just over the head", 0.2f, true},
        {"through the keeper to a point above its head", 0.45f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameManagerGoalkeeper* gm = StartGame();
        // A second of standing lets the figure's bodies settle, because the target is worked out
        // from where the head is now.
        Frames(60);
        auto* keeper = eng->FindObjectOfType<Goalkeeper>();
        const Vec2 head = keeper->Head->position();
        // The head's collider is a circle, so its top is the centre plus the radius. A gap of 0.2
        // above it is within the ball's 0.3 and saves; 0.45 is outside and is a goal, although the
        // ball crossed the body on its way.
        const float top = head.y + keeper->Head->GetComponent<CircleCollider2D>()->radius;
        Ball* ball = Kick({head.x, top + c.gap});
        ASSERT_TRUE(RunUntil([&] { return ball->currentBallStatus == BallStatus::IDLE; }, 2.0));
        EXPECT_EQ(gm->goalSaved, c.saved ? 1 : 0);
        EXPECT_EQ(gm->goalDisplay->GoalStatusImages[0]->sprite,
                  c.saved ? gm->goalDisplay->SavedImageSprite : gm->goalDisplay->GoalImageSprite);
        EXPECT_EQ(
            std::count(Debug::Lines().begin(), Debug::Lines().end(), c.saved ? "saved" : "goal!!"),
            1);
        const char* marker =
            c.saved ? goalkeeper::kGreenTargetTemplate : goalkeeper::kRedTargetTemplate;
        GameObject* m = GameObject::Find(marker);
        ASSERT_TRUE(m) << marker;
        if (c.saved) {
            // The marker of a save hangs on the keeper's body, so it moves along with the keeper.
            EXPECT_EQ(m->transform().parent(), &gm->keeperBody->transform());
        }
        EXPECT_EQ(
            ball->gameObject().layer,
            LayerMask::NameToLayer(c.saved ? goalkeeper::kArrivedLayer : goalkeeper::kGoalLayer));
        Debug::Clear();
    }
}

TEST_F(GoalkeeperGameTest, SwipesCountOnlyInPlayAndNotWhileTheKeeperWalksBack) {
    struct Case {
        const char* what;
        Status status;
        bool walkingBack;
        bool thrown;
    };
    // The throwing case comes last because Balance::standing is class-wide: the swipe that counts
    // turns it off, and the earlier cases expect it still on.
    const Case cases[] = {
        {"before the first kick", Status::NOTSTARTED, false, false},
        {"between kicks", Status::INBETWEENROUND, false, false},
        {"after the game", Status::GAMEOVER, false, false},
        {"while walking back", Status::INROUND, true, false},
        {"in play", Status::INROUND, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManagerGoalkeeper* gm = StartGame();
        auto* keeper = eng->FindObjectOfType<Goalkeeper>();
        auto* swipe = eng->FindObjectOfType<goalkeeper::SwipeControl>();
        Frames(30);
        // The state is forced after the scene has run for half a second, so the swipe meets
        // exactly the state under test.
        gm->currentGameStatus = c.status;
        if (c.walkingBack) {
            // Moving the goal of the walk, not the keeper, leaves the figure undisturbed. Two
            // units are enough that the walk is still going on when the finger lifts five frames
            // later.
            keeper->initialPos.x += 2;  // far from its place: the walk lasts
            keeper->moveBackInPosition = true;
        }
        Debug::Clear();
        input->PointerDown(0, {270, 300});
        Frames(2);
        input->PointerMove(0, {470, 500});
        Frames(2);
        input->PointerUp(0, {470, 500});
        Frames(1);
        EXPECT_EQ(goalkeeper::Balance::standing, !c.thrown);
        EXPECT_EQ(CountLines("touch end"), c.thrown ? 1 : 0);
        if (c.thrown) {
            // The swipe is kept in screen pixels, end minus start: 470 - 270 and 500 - 300.
            EXPECT_EQ(swipe->swipe, (Vec2{200, 200}));
            // A throw has to release the pelvis from its standing constraints, or the push could
            // not carry the body away.
            EXPECT_EQ(keeper->pelvisRigidBody->constraints, RigidbodyConstraints2D::None);
            Frames(5);
            EXPECT_GT(keeper->pelvisRigidBody->velocity().x, 1) << "thrown towards the swipe";
        }
    }
}

TEST_F(GoalkeeperGameTest, ATouchEndingWithoutItsBeginningUsesThePreviousStart) {
    GameManagerGoalkeeper* gm = StartGame();
    auto* swipe = eng->FindObjectOfType<goalkeeper::SwipeControl>();
    Frames(10);
    // These values stand for an earlier swipe. The press at 400, 400 must not replace them, so the
    // release at 150, 130 gives 50, 30; had the press been recorded, it would give -250, -270.
    swipe->startPos = {100, 100};
    swipe->startTime = 0.05f;
    gm->currentGameStatus = Status::NOTSTARTED;
    input->PointerDown(0, {400, 400});  // begins while not in play: not recorded
    Frames(1);
    gm->currentGameStatus = Status::INROUND;
    input->PointerUp(0, {150, 130});
    Frames(1);
    EXPECT_EQ(swipe->swipe, (Vec2{50, 30}));
    EXPECT_EQ(swipe->startTime, 0.05f);
    EXPECT_FALSE(goalkeeper::Balance::standing);
}

TEST_F(GoalkeeperGameTest, AKeeperStandingUpAtItsPlaceStaysAndOneAwayWalksBackWithoutGravity) {
    // Exactly at x 0: no walk, the gravity it had.
    StartGame();
    auto* keeper = eng->FindObjectOfType<Goalkeeper>();
    Frames(30);
    ASSERT_EQ(keeper->initialPos.x, 0.0f);
    // Held exactly on the line through its place.
    keeper->pelvisRigidBody->transform().SetPosition({0, keeper->initialPos.y, 0});
    // With x frozen the body can't drift while standing up, so it is still at exactly 0 when the
    // keeper decides whether to walk.
    keeper->pelvisRigidBody->constraints = RigidbodyConstraints2D::FreezePositionX;
    // 1.5 is neither the 0 of the walk nor the 2 set on arrival, so finding it unchanged proves
    // that neither step ran.
    for (Rigidbody2D* rb : keeper->Bodies()) rb->gravityScale = 1.5f;
    keeper->StartCoroutine(keeper->StandAfter(0));
    Frames(45);
    ASSERT_EQ(keeper->pelvisRigidBody->transform().position().x, 0.0f);
    EXPECT_FALSE(keeper->MovingInPosition());
    for (Rigidbody2D* rb : keeper->Bodies()) EXPECT_EQ(rb->gravityScale, 1.5f) << rb->name();

    // Thrown to the right: after standing up it walks back with no gravity, then gets 2.
    StartGame();
    keeper = eng->FindObjectOfType<Goalkeeper>();
    Frames(30);
    keeper->GoalkeeperFall();
    // The push goes to each body after GoalkeeperFall has let go of the standing pose, so the
    // figure flies off to the right as a whole.
    for (Rigidbody2D* rb : keeper->Bodies()) rb->AddForce({900, 400});
    Frames(90);
    keeper->StartCoroutine(keeper->StandAfter(0));
    ASSERT_TRUE(RunUntil([&] { return keeper->MovingInPosition(); }, 1.0));
    EXPECT_GT(keeper->pelvisRigidBody->position().x, 0.5f);
    for (Rigidbody2D* rb : keeper->Bodies()) EXPECT_EQ(rb->gravityScale, 0) << rb->name();
    // During the walk the pelvis must not turn, which keeps the figure upright while it slides
    // home. The head stays free to swing.
    EXPECT_TRUE(HasConstraint(keeper->pelvisRigidBody->constraints,
                              RigidbodyConstraints2D::FreezeRotation));
    EXPECT_EQ(keeper->Head->constraints, RigidbodyConstraints2D::None);
    ASSERT_TRUE(RunUntil([&] { return !keeper->MovingInPosition(); }, 4.0));
    const Vec2 p = keeper->pelvisRigidBody->position();
    // The walk ends within 0.2 of the place, not exactly on it; the extra 0.06 allows for movement
    // around the moment it stops.
    EXPECT_LE(std::hypot(p.x - keeper->initialPos.x, p.y - keeper->initialPos.y), 0.2f + 0.06f);
    for (Rigidbody2D* rb : keeper->Bodies()) EXPECT_EQ(rb->gravityScale, 2) << rb->name();
}

TEST_F(GoalkeeperGameTest, WithAnAdvertTheResultsFollowItsClosing) {
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    GameManagerGoalkeeper* gm = StartGame();
    // The game must not end before an advert is loaded, or the results would come without one.
    ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
    EndWithSaves(gm, 5);
    ASSERT_TRUE(RunUntil([&] { return AdsNetwork::Get().showingInterstitial(); }, 3.0));
    EXPECT_TRUE(gm->ResultsPanel->activeSelf());
    EXPECT_FALSE(PanelShown(gm));
    EXPECT_TRUE(Debug::Contains("Gif - stopCapture"));

    ASSERT_TRUE(AdsNetwork::Get().CloseAd());
    EXPECT_TRUE(Debug::Contains("afterad called in goalkeeper"));
    EXPECT_TRUE(gm->gameEndAfterAd) << "AfterAd only sets the flag";
    EXPECT_FALSE(PanelShown(gm));
    // Closing the advert only leaves a note in gameEndAfterAd. The manager's next frame picks it
    // up, clears it and shows the panel, so the end runs once.
    Frames(1);
    EXPECT_FALSE(gm->gameEndAfterAd);
    EXPECT_TRUE(PanelShown(gm));
    EXPECT_EQ(CountLines("GameEndAfterAd called in gk"), 1);
    EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
    EXPECT_EQ(gm->GoalsSavedText->text, "You Win! Goals Saved: 5/7");
    EXPECT_FALSE(PlayerPrefs::HasKey("highscore-g8")) << "no best score is kept";
}

TEST_F(GoalkeeperGameTest, WithoutAnAdvertTheResultsComeWithTheLine) {
    // The fill mode is set before initAds, so the first request for an advert already comes back
    // empty.
    AdsNetwork::SetMode(AdsFillMode::NoFill);
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    GameManagerGoalkeeper* gm = StartGame();
    EndWithSaves(gm, 2);
    bool flagSeen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The flag would last for about a frame, so looking at it once at the end would miss
            // it. It is sampled at each check and remembered.
            flagSeen |= gm->gameEndAfterAd;
            return PanelShown(gm);
        },
        3.0));
    EXPECT_TRUE(gm->ResultsPanel->activeSelf()) << "the line and the panel come together";
    EXPECT_FALSE(flagSeen);
    EXPECT_FALSE(AdsNetwork::Get().showingInterstitial());
    // Without an advert the panel is shown directly, not through the path that follows a closed
    // advert, and the game over step still runs exactly once.
    EXPECT_EQ(CountLines("GameEndAfterAd called in gk"), 0);
    EXPECT_EQ(CountLines("game over"), 1);
    EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
    EXPECT_EQ(gm->GoalsSavedText->text, "Boo! Goals Saved: 2/7");
    EXPECT_FALSE(PlayerPrefs::HasKey("highscore-g8"));
}

}  // namespace

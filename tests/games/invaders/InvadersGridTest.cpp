// The background grid in the game: built after each scene load as the player's setting says,
// switched off and on from the pause menu, held by the pause, dragged by moving ships.
#include <gtest/gtest.h>

#include "InvadersFixture.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/grid/PointMass.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "games/invaders/GridStatus.h"
#include "games/invaders/MovementGridForceApplication.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/WarpingGrid.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;
using engine::grid::PointMass;

namespace {

class InvadersGridTest : public mugloo_test::InvadersFixture {
  protected:
    WarpingGrid* Grid() { return eng->FindObjectOfType<WarpingGrid>(); }

    /// True when every moving point sits on its anchor, still.
    static bool AtRest(const WarpingGrid& g) {
        for (int c = 0; c < g.columns(); ++c)
            for (int r = 0; r < g.rows(); ++r) {
                const PointMass& p = g.Point(c, r);
                if (!(p.Position == g.Anchor(c, r).Position) || !(p.Velocity == Vec2{}))
                    return false;
            }
        return true;
    }

    /// Presses the pause menu's grid switch (the menu must show).
    void PressGridSwitch() {
        GameObject* o = GameObject::Find("GridToggle");
        ASSERT_TRUE(o);
        auto* b = o->GetComponent<Button>();
        ASSERT_TRUE(b && b->CanPress());
        b->Press();
    }
};

TEST_F(InvadersGridTest, TheGameSceneBuildsItsGridAsTheSettingSays) {
    const struct {
        int stored;  // -1: absent
        bool built;
    } cases[] = {{-1, true}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteKey(GridStatus::GRID_KEY);
        if (c.stored >= 0) PlayerPrefs::SetInt(GridStatus::GRID_KEY, c.stored);
        Load(kGameScene);
        Frames(2);
        WarpingGrid* g = Grid();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->initialised(), c.built);
        EXPECT_EQ(GridStatus::Current()->gridEnabled(), c.built);
        if (c.built) {
            // On a phone's screen, with a margin against camera shakes.
            EXPECT_EQ(g->columns(), 22);
            EXPECT_EQ(g->rows(), 36);
            // The first and last drawn points lie beyond the view (2.8 x 5 from its centre).
            EXPECT_LT(g->Anchor(1, 1).Position.x, -3.0f);
            EXPECT_GT(g->Anchor(g->columns() - 2, g->rows() - 2).Position.y, 5.2f);
            EXPECT_GT(g->lineCount(), 2000);
        } else {
            EXPECT_EQ(g->lineCount(), 0);
            EXPECT_TRUE(eng->FindObjectsOfType<LineBatch>().empty());
        }
    }
}

TEST_F(InvadersGridTest, TheSwitchDropsTheGridAndRebuildsItFromRest) {
    Load(kGameScene);
    Frames(2);
    WarpingGrid* g = Grid();
    ASSERT_TRUE(g && g->initialised());
    g->ApplyExplosiveForce(15, {0, 0}, 3);
    Frames(3);
    EXPECT_FALSE(AtRest(*g));
    auto* status = GridStatus::Current();
    ASSERT_TRUE(status);
    Image* picture = status->toggleImage.get();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->sprite, status->onImage);

    eng->FindObjectOfType<PauseHandler>()->Pause();
    PressGridSwitch();
    // Off at once: no lattice, no lines, the setting stored.
    EXPECT_FALSE(g->initialised());
    EXPECT_EQ(g->lineCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GridStatus::GRID_KEY, -1), 0);
    EXPECT_EQ(picture->sprite, status->offImage);
    Frames(1);
    EXPECT_TRUE(eng->FindObjectsOfType<LineBatch>().empty());
    g->ApplyExplosiveForce(15, {0, 0}, 3);  // dropped, harmless

    PressGridSwitch();
    EXPECT_TRUE(g->initialised());
    EXPECT_TRUE(AtRest(*g));  // the blow's displacement is gone
    EXPECT_EQ(PlayerPrefs::GetInt(GridStatus::GRID_KEY, -1), 1);
    EXPECT_EQ(picture->sprite, status->onImage);
    Frames(1);
    EXPECT_EQ(eng->FindObjectsOfType<LineBatch>().size(), 3u);
}

TEST_F(InvadersGridTest, ThePauseHoldsTheGridAndDropsPushes) {
    Load(kGameScene);
    Frames(2);
    WarpingGrid* g = Grid();
    ASSERT_TRUE(g && g->initialised());
    auto* pause = eng->FindObjectOfType<PauseHandler>();
    pause->Pause();
    EXPECT_TRUE(g->IsPaused());
    const Vec2 held = g->Point(20, 40).Position;  // near the first kick: still moving
    WarpingGrid::Instance()->ApplyExplosiveForce(15, held, 3);
    Frames(10);
    EXPECT_EQ(g->Point(20, 40).Position, held);
    pause->Resume();
    EXPECT_FALSE(g->IsPaused());
    WarpingGrid::Instance()->ApplyExplosiveForce(15, held + Vec2{-0.3f, 0}, 3);
    Frames(2);
    EXPECT_GT(g->Point(20, 40).Position.x, held.x);
}

// The switch survives the scene, gives way to a newer one, and never builds a grid where the
// scene has none.
TEST_F(InvadersGridTest, TheSettingFollowsThePlayerThroughSceneLoads) {
    Load(kGameScene);
    Frames(2);
    GridStatus* first = GridStatus::Current();
    ASSERT_TRUE(first);
    first->SetGridEnabled(false);
    Load(kTitleScene);
    Frames(2);
    ASSERT_EQ(GridStatus::Current(), first);  // came along
    Debug::Clear();
    first->SetGridEnabled(true);
    WarpingGrid* empty = Grid();  // the accessor's grid, with nothing to build on
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->initialised());
    EXPECT_EQ(CountLines("WarpingGrid"), 0);
    first->SetGridEnabled(false);

    Load(kGameScene);
    Frames(2);
    EXPECT_NE(GridStatus::Current(), first);
    EXPECT_EQ(eng->FindObjectsOfType<GridStatus>().size(), 1u);
    EXPECT_FALSE(Grid()->initialised());  // still off
    GridStatus::Current()->SetGridEnabled(true);
    Load(kGameScene);
    Frames(2);
    EXPECT_EQ(eng->FindObjectsOfType<GridStatus>().size(), 1u);
    EXPECT_TRUE(Grid()->initialised());
}

// Every third of a second a moving object pushes the grid along the way it has moved.
TEST_F(InvadersGridTest, AMovingShipDragsTheGrid) {
    WarpingGrid* g = WarpingGrid::Instance();  // a scene with no grid makes one
    EXPECT_EQ(g->gameObject().name, "WarpingGrid");
    g->spacing = {0.25f, 0.25f};
    g->size = {48, 48, 4, 4};  // out of reach of the building kick
    ASSERT_TRUE(g->CreateGrid());
    GameObject* ship = eng->CreateObject("Ship");
    ship->transform().SetPosition({49, 50, 0});
    auto* drag = ship->AddComponent<MovementGridForceApplication>();
    drag->radius = 1;
    int firstPush = -1;
    for (int f = 1; f <= 30 && firstPush < 0; ++f) {
        ship->transform().SetPosition({49 + 0.05f * f, 50, 0});
        Frames(1);
        for (int c = 0; c < g->columns() && firstPush < 0; ++c)
            for (int r = 0; r < g->rows(); ++r)
                // Pushed this frame (still gathered) or stepped already, whichever ran first.
                if (const PointMass& p = g->Point(c, r);
                    (p.Velocity + p.acceleration).sqrMagnitude() > 0) {
                    firstPush = f;
                    EXPECT_GT((p.Velocity + p.acceleration).x, 0);  // along the ship's way
                    EXPECT_LT(Vec2::Distance(g->Anchor(c, r).Position, {50, 50}), 1.01f);
                    break;
                }
    }
    EXPECT_EQ(firstPush, 20);  // 20 frames of 1/60 s reach 0.33 s

    // Frozen time pushes nothing.
    g->CreateGrid();
    Time::SetTimeScale(0);
    for (int f = 0; f < 40; ++f) {
        ship->transform().SetPosition({50 - 0.05f * f, 50, 0});
        Frames(1);
    }
    Time::SetTimeScale(1);
    EXPECT_TRUE(AtRest(*g));
}

}  // namespace

}  // namespace invaders_test

// The ship: its lives and respawn, contacts, the shield, steering and speed changes.
#include <gtest/gtest.h>

#include <cmath>

#include "InvadersFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "games/invaders/PlayerController.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/PlayerInputs.h"
#include "games/invaders/PlayerShootController.h"
#include "games/invaders/Shield.h"
#include "games/invaders/StationaryMovement.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Runs against the real game scene, with its round list cut down to one template of this fixture.
// The tests act on the ship's own components and read the result from the scene's lives label.
class InvadersShipTest : public mugloo_test::InvadersFixture {
  protected:
    void LoadGame() {
        RoundTemplate("Far", RoundType::Wave, {{0, 4}});
        Load(kGameScene);
        gm = eng->FindObjectOfType<GameManager>();
        // Replaces the scene's own rounds with the "Far" wave registered above, so the tests that
        // follow don't depend on what those rounds hold.
        gm->roundPrefabs = {"Far"};
        ship = gm->player.get();
        health = ship->GetComponent<PlayerHealth>();
        controller = ship->GetComponent<PlayerController>();
        lives = GameObject::Find("LivesText")->GetComponent<Text>();
        // Counts spawns from here on. The tests compare differences of it, so a spawn during
        // loading would not upset them.
        health->OnSpawn.Subscribe([this] { ++spawns; });
        Frames(2);
    }
    GameManager* gm = nullptr;
    GameObject* ship = nullptr;
    PlayerHealth* health = nullptr;
    PlayerController* controller = nullptr;
    Text* lives = nullptr;
    int spawns = 0;
};

// The label shows the spare ships, one fewer than the lives: 3 lives read x2. The hits leave 2, 1
// and 0 lives, shown as x1, x0 and again x0, for the label does not go below zero.
TEST_F(InvadersShipTest, LivesCountDownAndTheLastEndsTheGameWithoutRespawn) {
    LoadGame();
    EXPECT_EQ(lives->text, "x2");
    const struct {
        const char* shown;
        bool respawns;
    } steps[] = {{"x1", true}, {"x0", true}, {"x0", false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shown);
        // Moved aside first, so that finding x back at 0 later shows that the respawn placed the
        // ship.
        ship->transform().SetPosition({1.5f, -3, 0});
        health->OnHit(1);
        EXPECT_EQ(lives->text, s.shown);
        EXPECT_TRUE(controller->movementPaused());
        EXPECT_FALSE(ship->GetComponent<Collider2D>()->enabled()) << "not hittable while dead";
        const int before = spawns;
        // Four seconds of play at 60 frames a second, time enough for a respawn, and after the
        // last hit enough to show that none comes.
        Frames(4 * 60);
        EXPECT_EQ(spawns - before, s.respawns ? 1 : 0);
        if (s.respawns) {
            EXPECT_FALSE(health->dead());
            EXPECT_TRUE(ship->GetComponent<Collider2D>()->enabled());
            EXPECT_FLOAT_EQ(ship->transform().position().x, 0) << "back at the start";
            EXPECT_FALSE(controller->movementPaused());
        }
    }
    EXPECT_TRUE(gm->gameOver());
    EXPECT_TRUE(health->dead());
}

// The life is added while the ship is still dead from the hit, with no frame between: 3 lives fall
// to 2 and rise to 3 again, so the label goes from x1 back to x2.
TEST_F(InvadersShipTest, AnExtraLifeShowsAnotherSpareShip) {
    LoadGame();
    health->OnHit(1);
    EXPECT_EQ(lives->text, "x1");
    health->IncrementLives();
    EXPECT_EQ(lives->text, "x2");
    EXPECT_EQ(health->currentLives(), 3);
}

// No frame passes between the two hits, so the second meets a ship that is already dead and takes
// nothing: 3 lives become 2, not 1.
TEST_F(InvadersShipTest, TwoHitsInOneDeathCostOneLife) {
    LoadGame();
    health->OnHit(1);
    health->OnHit(1);
    EXPECT_EQ(health->currentLives(), 2);
    EXPECT_EQ(lives->text, "x1");
}

// The cases share one ship, so their order counts. The first two cost a life each and bring it
// from 3 lives to 1; the shielded ones must cost none, or the game would end before the table
// does.
TEST_F(InvadersShipTest, TouchingAnEnemyKillsItAndCostsALifeTheShieldSparesStationaryOnes) {
    LoadGame();
    Transform* shieldT = ship->transform().Find("Shield");
    ASSERT_TRUE(shieldT);
    GameObject* shieldObj = &shieldT->gameObject();
    // A small enemy that touches the hull (0.3 above the ship) or only the shield (0.62).
    const struct {
        bool stationary, shielded;
        float above;
        bool enemyDies, lifeLost, shieldHits;
    } cases[] = {
        {false, false, 0.3f, true, true, false},
        {true, false, 0.3f, true, true, false},    // the hull meets stationary enemies too
        {false, true, 0.62f, false, false, true},  // the shield rams it (10 damage) and goes
        {true, true, 0.62f, false, false, false},  // the shield ignores stationary enemies
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stationary << c.shielded);
        // After a case that cost a life this waits out the respawn; otherwise it passes at once.
        ASSERT_TRUE(RunUntil([&] { return !health->dead(); }, 4.0));
        shieldObj->SetActive(c.shielded);
        const int livesBefore = health->currentLives();
        const Vec3 at = ship->transform().position() + Vec3{0, c.above, 0};
        // Without this the ship's own shots could strike the enemy above it and spoil the hit
        // point check. It has to be repeated for each case, after the wait.
        ship->GetComponent<PlayerShootController>()->PauseAll();  // a respawn resumes them
        // With 1000 hit points the enemy outlives the shield's 10 damage and reads 990, yet
        // contact with the hull still kills it.
        GameObject* e = PlainEnemy(nullptr, at, 1000);
        // Half the box is 0.15, so at 0.62 the enemy's lower edge is 0.47 above the ship's centre,
        // and at 0.3 it is 0.15 above.
        e->GetComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
        // The Ref turns false once the enemy is destroyed, so it can be tested after the frames
        // below, when the raw pointer may no longer be used.
        Ref<GameObject> enemy = e;
        if (c.stationary) {
            // Hidden and untouchable until its round begins it and it has faded in.
            auto* still = e->AddComponent<StationaryMovement>();
            Frames(1);
            still->Begin();
            // 70 frames are about 1.17 s, a little more than the 1 s fade.
            Frames(70);
        }
        Frames(3);
        EXPECT_EQ(!enemy, c.enemyDies);
        EXPECT_EQ(health->currentLives() < livesBefore, c.lifeLost);
        if (c.shielded) {
            EXPECT_EQ(!shieldObj->activeSelf(), c.shieldHits);
        }
        if (enemy && c.shieldHits) {
            EXPECT_EQ(enemy->GetComponent<EnemyHealth>()->currentHitPoints(), 990);
        }
        // A survivor would still be touching the ship when the next case begins.
        if (enemy) Destroy(enemy.get());
        Frames(1);
    }
}

TEST_F(InvadersShipTest, ABoostDuringABoostIsIgnoredAnUpgradeDuringOneHolds) {
    LoadGame();
    const float base = controller->movementSpeed();
    controller->IncrementSpeedForSeconds(4, 1.0f);
    EXPECT_FLOAT_EQ(controller->movementSpeed(), base + 4);
    // Both the strength and the length of this one must be dropped: had its 5 s been taken over,
    // the boost would still run after the 70 frames below.
    controller->IncrementSpeedForSeconds(10, 5.0f);
    EXPECT_FLOAT_EQ(controller->movementSpeed(), base + 4) << "ignored while one runs";
    // The speed is now base + 4 + 2. When the boost ends it takes back its own 4 and leaves base +
    // 2, rather than restoring the speed it started from.
    controller->IncrementSpeed(2);
    Frames(70);
    EXPECT_FALSE(controller->speedBoost());
    EXPECT_FLOAT_EQ(controller->movementSpeed(), base + 2) << "the upgrade outlasts the boost";
}

TEST_F(InvadersShipTest, AFingerAboveTheShipGivesNoSidewaysSpeedFarAsideNearlyFull) {
    LoadGame();
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    controller->SetEnabled(false);  // the ship holds still while the finger is read
    ship->transform().SetPosition({0, -3, 0});
    TouchInput touch(ship, 10);
    // The camera sits 1 unit in front of the play plane: d = (dx, dy, 1).
    const struct {
        float worldX, worldY;
        // The sideways speed is dx over the length of d. For the finger at 2.5, -3 that is 2.5 /
        // sqrt(6.25 + 1) = 0.928; at 2.5, 1 the height adds 16 under the root and it falls to
        // 0.518.
        float minX, maxX;
    } cases[] = {{0, 2, 0, 0},                 // straight above: no sideways movement
                 {2.5f, -3, 0.92f, 0.93f},     // far aside: nearly full speed
                 {-2.5f, -3, -0.93f, -0.92f},
                 {0.3f, -3, 0.28f, 0.29f},     // close by: slow
                 {2.5f, 1, 0.51f, 0.53f}};     // far above as well: slower
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worldX << "," << c.worldY);
        const Vec3 screen = cam->WorldToScreenPoint({c.worldX, c.worldY, 0});
        input->PointerDown(0, {screen.x, screen.y});
        Frames(1);
        // One pixel aside and back gives the touch some movement, yet it ends on the exact point
        // the case asks for.
        input->PointerMove(0, {screen.x + 1, screen.y});
        Frames(1);
        input->PointerMove(0, {screen.x, screen.y});
        Frames(1);
        const Vec2 v = touch.GetVelocity();
        EXPECT_GE(v.x, c.minX);
        EXPECT_LE(v.x, c.maxX);
        // The finger's height lowers the sideways share but gives no vertical speed, even in the
        // cases above the ship.
        EXPECT_EQ(v.y, 0);
        input->PointerUp(0, {screen.x, screen.y});
        Frames(1);
        EXPECT_EQ(touch.GetVelocity().x, 0) << "no touch, no steering";
        ship->transform().SetPosition({0, -3, 0});
    }
}

}  // namespace

}  // namespace invaders_test

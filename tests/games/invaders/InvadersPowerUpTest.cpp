// Power-ups: the weighted drop, falling and ageing (not while paused), the pick-up (not while
// the ship is dead) and the bonus sparks.
#include <gtest/gtest.h>

#include "InvadersFixture.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/BonusScorePowerUp.h"
#include "games/invaders/DropPowerUpOnDeath.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/PowerUpCollector.h"
#include "games/invaders/PowerUpFallDown.h"
#include "games/invaders/Score.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Plays the real game scene with rounds of the test's choosing. LoadGame must come first, because
// Play waits on the manager that it finds.
class InvadersPowerUpTest : public mugloo_test::InvadersFixture {
  protected:
    void LoadGame(std::vector<std::string> rounds) {
        Load(kGameScene);
        gm = eng->FindObjectOfType<GameManager>();
        // Replaced before the first frame runs, so that the manager starts with these rounds and
        // not with the scene's own.
        gm->roundPrefabs = std::move(rounds);
        pause = eng->FindObjectOfType<PauseHandler>();
        Frames(1);
    }
    /// Waits until the round runs and the ship fires.
    void Play() { ASSERT_TRUE(RunUntil([&] { return gm->IsPlaying(); }, 5.0)); }
    GameManager* gm = nullptr;
    PauseHandler* pause = nullptr;
};

// Draw scales its argument by the total weight and returns the index of the entry it falls in.
// Here the total is 4 and the first entry covers up to 3, so 0.75 still gives A and 0.76, at 3.04,
// gives B. An argument of 1 stays on the last entry, and an empty list gives -1.
TEST_F(InvadersPowerUpTest, ADropIsDrawnByWeight) {
    GameObject* e = PlainEnemy(nullptr, {0, 0});
    auto* drop = e->AddComponent<DropPowerUpOnDeath>();
    drop->powerUps = {{"A", 3}, {"B", 1}};
    Frames(1);
    const struct {
        float u;
        int pick;
    } cases[] = {{0, 0}, {0.5f, 0}, {0.75f, 0}, {0.76f, 1}, {1, 1}};
    for (const auto& c : cases) EXPECT_EQ(drop->Draw(c.u), c.pick) << c.u;
    drop->powerUps.clear();
    EXPECT_EQ(drop->Draw(0.5f), -1);
}

// The weights are set against the rule under test: a draw practically never picks the first entry.
// If it appears after the second kill, it was chosen because no other enemy remained, not by
// weight.
TEST_F(InvadersPowerUpTest, TheLastEnemyOfARoundDropsTheFirstEntry) {
    eng->RegisterTemplate("Pair", [] {
        GameObject* root = NewObject("Pair");
        root->AddComponent<Round>();
        for (float x : {-1.0f, 1.0f}) {
            GameObject* e = NewObject("Enemy", &root->transform());
            e->tag = Tags::Enemy;
            e->transform().SetLocalPosition({x, 3, 0});
            e->AddComponent<EnemyHealth>()->numOfParticlesOnDeath = 0;
            // The second entry weighs so much that a draw always gives it.
            e->AddComponent<DropPowerUpOnDeath>()->powerUps = {{"InvadersPowerUpBonus", 0.001f},
                                                               {"InvadersPowerUpSpeed", 1000}};
            e->AddComponent<RoundEnemyImpl>();
        }
        return root;
    });
    LoadGame({"Pair"});
    Play();
    auto enemies = gm->currentRound()->GetComponentsInChildren<EnemyHealth>();
    // Both enemies are indexed below, so the test stops here if the template did not produce them.
    ASSERT_EQ(enemies.size(), 2u);
    enemies[0]->Kill(false);
    Frames(1);
    EXPECT_TRUE(GameObject::Find("InvadersPowerUpSpeed")) << "drawn by weight";
    enemies[1]->Kill(false);
    Frames(1);
    EXPECT_TRUE(GameObject::Find("InvadersPowerUpBonus")) << "the last enemy gives entry 0";
}

TEST_F(InvadersPowerUpTest, APowerUpNeitherFallsNorAgesWhilePaused) {
    // One enemy that nobody kills keeps the round running for the whole test.
    RoundTemplate("Far", RoundType::Wave, {{0, 4}});
    LoadGame({"Far"});
    Play();
    // Paused before the power-up is made, so that its age and its height have no chance to change
    // first.
    pause->Pause();
    GameObject* up = Instantiate("InvadersPowerUpBonus", {1, 2, 0});
    Ref<GameObject> ref = up;
    auto* p = up->GetComponent<BonusScorePowerUp>();
    // These 10 s are longer than a power-up's life, as the same wait after the pause shows. If
    // paused time counted, it would be gone here.
    Frames(10 * 60);
    ASSERT_TRUE(ref) << "paused time does not count";
    EXPECT_FLOAT_EQ(up->transform().position().y, 2);
    EXPECT_FLOAT_EQ(p->age(), 0);
    pause->Resume();
    Frames(30);
    EXPECT_LT(up->transform().position().y, 2);
    EXPECT_GT(p->age(), 0.4f);
    Frames(10 * 60);
    EXPECT_FALSE(ref) << "gone at the end of its life";
}

// The dead ship comes first and must leave the power-up alone. Once the ship is back, the same
// touch uses the power-up and releases the sparks.
TEST_F(InvadersPowerUpTest, APickUpGivesTenSparksWorthAPointEachButNotWhileTheShipIsDead) {
    RoundTemplate("Far", RoundType::Wave, {{0, 4}});
    LoadGame({"Far"});
    Play();
    GameObject* ship = gm->player.get();
    auto* collector = ship->GetComponent<PowerUpCollector>();
    auto* health = ship->GetComponent<PlayerHealth>();
    auto* score = eng->FindObjectOfType<Score>();
    for (bool dead : {true, false}) {
        SCOPED_TRACE(dead);
        if (dead) health->OnHit(1);
        // Waiting 1.5 s clears the particles of the death, which would upset the count of ten
        // below, while the ship is still dead.
        Frames(90);  // the death burst goes
        EXPECT_EQ(collector->canPickup(), !dead);
        // Above the ship, so that no spark leaves the view (and dies) before the ship draws it in.
        GameObject* up = Instantiate("InvadersPowerUpBonus", ship->transform().position() + Vec3{0, 2, 0});
        Ref<GameObject> ref = up;
        Frames(1);
        // Taken before the touch, so the difference of 10 covers the pick-up as well: the points
        // come from the sparks and none from the touch itself.
        const int before = score->score;
        // The trigger is called directly, so the result does not depend on the power-up falling
        // onto the ship.
        collector->OnTriggerEnter2D(*up->GetComponent<Collider2D>());
        Frames(1);
        EXPECT_EQ(!ref, !dead);
        if (!dead) {
            EXPECT_EQ(ParticleFactory::GetLiveParticles().size(), 10u);
            for (Particle* q : ParticleFactory::GetLiveParticles()) EXPECT_TRUE(q->state().canBeCollectedByPlayer);
            ASSERT_TRUE(RunUntil([] { return !ParticleFactory::ParticlesRemaining(); }, 5.0));
            EXPECT_EQ(score->score - before, 10) << "every spark reached the ship";
        }
        // The power-up refused by the dead ship is still there and must not be left for the next
        // pass.
        if (ref) Destroy(ref.get());
        // Waits for the ship to come back before the second pass. If it is already alive this
        // returns at once.
        RunUntil([&] { return !health->dead(); }, 4.0);
    }
}

}  // namespace

}  // namespace invaders_test

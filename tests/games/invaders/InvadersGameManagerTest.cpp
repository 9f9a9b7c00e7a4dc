// The invaders manager in its scene: the cycle of rounds, shop and adverts, the best round,
// lost lives, the challenge bonus and the end of the game.
#include <gtest/gtest.h>

#include "InvadersFixture.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/services/AdsNetwork.h"
#include "games/invaders/EnemyMovement.h"
#include "games/invaders/GameOverUIHandler.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/ShopController.h"
#include "games/invaders/StationaryMovement.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Plays the real game scene with short, made-up rounds and checks what the manager does between
// and after them. A test registers round templates, hands their names to LoadGame, waits with
// PlayRunning until a round is live, and then ends it by killing its enemies or hurting the
// player. The pointers to the manager, shop and game-over panel belong to the loaded scene and are
// fetched anew by each LoadGame. The bonus test needs no scene and calls static methods of the
// manager.
class InvadersGameManagerTest : public mugloo_test::InvadersFixture {
  protected:
    /// Loads the game scene with `rounds` in place of its own templates.
    void LoadGame(std::vector<std::string> rounds) {
        Load(kGameScene);
        gm = eng->FindObjectOfType<GameManager>();
        ASSERT_TRUE(gm);
        // Must be replaced before the manager spawns its first round, so tests call this ahead of
        // running the game.
        gm->roundPrefabs = std::move(rounds);
        shop = eng->FindObjectOfType<ShopController>();
        overHandler = eng->FindObjectOfType<GameOverUIHandler>();
    }
    // Returns false if no round is in play within 5 s; being in the playing state alone is not
    // enough, as the helpers below use the current round directly.
    bool PlayRunning() {
        return RunUntil([&] { return gm->IsPlaying() && gm->currentRound(); }, 5.0);
    }
    void KillAll() {
        // The enemies are gathered first because a kill can change the hierarchy being searched;
        // the references let the loop skip any enemy that has gone by its turn.
        std::vector<Ref<EnemyHealth>> all;
        for (EnemyHealth* h : gm->currentRound()->GetComponentsInChildren<EnemyHealth>()) all.emplace_back(h);
        for (auto& h : all)
            if (h) h->Kill(false);
    }
    GameManager* gm = nullptr;
    ShopController* shop = nullptr;
    GameOverUIHandler* overHandler = nullptr;
};

TEST_F(InvadersGameManagerTest, AdvertAfterEveryThirdWaveOrBossButNotAChallenge) {
    shell::GameSettings* hub = AddHub();
    hub->initAds();
    // Adverts are due after rounds 3 and 9. Round 6 is a challenge and passes without one, yet
    // challenges still count towards the three: were they left out, rounds 4, 5 and 8 would bring
    // the second advert forward to 8.
    const RoundType types[] = {RoundType::Wave,      RoundType::Wave, RoundType::Boss,
                               RoundType::Wave,      RoundType::Wave, RoundType::Challenge,
                               RoundType::Challenge, RoundType::Wave, RoundType::Boss};
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(types); ++i) {
        names.push_back("R" + std::to_string(i + 1));
        RoundTemplate(names.back(), types[i], {{0, 2}});
    }
    LoadGame(names);
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // An advert must be ready before each round ends; otherwise a round without one would
        // prove nothing about the rule.
        ASSERT_TRUE(RunUntil([&] { return hub->adAvailable(); }, 1.0));
        ASSERT_TRUE(PlayRunning());
        KillAll();
        // Read straight after the last kill, with no frame between, so the advert has to open
        // within that same call.
        const bool advert = AdsNetwork::Get().showingInterstitial();
        EXPECT_EQ(advert, k == 3 || k == 9);
        if (advert) {
            ASSERT_TRUE(AdsNetwork::Get().CloseAd());
            Frames(2);
            EXPECT_FALSE(overHandler->shown()) << "the game goes on under a mid-game advert";
        }
        // After the ninth round no shop is expected; the end panel is awaited instead.
        if (k < 9) {
            ASSERT_TRUE(RunUntil([&] { return shop->isOpen(); }, 12.0));
            EXPECT_EQ(PlayerPrefs::GetInt("rounds"), k) << "the best round counts completed rounds";
            EXPECT_FALSE(gm->player->activeSelf()) << "the ship waits out the shop";
            gm->CloseShop();
            EXPECT_TRUE(gm->player->activeSelf());
        }
    }
    ASSERT_TRUE(RunUntil([&] { return overHandler->shown(); }, 15.0));
    EXPECT_EQ(PlayerPrefs::GetInt("rounds"), 9);
    EXPECT_TRUE(gm->roundsComplete());
}

TEST_F(InvadersGameManagerTest, ALostLifeDestroysLowOnScreenEnemiesOnlyInWaves) {
    for (RoundType type : {RoundType::Wave, RoundType::Challenge, RoundType::Boss}) {
        SCOPED_TRACE(static_cast<int>(type));
        eng->RegisterTemplate("Mixed", [type] {
            GameObject* root = NewObject("Mixed");
            root->AddComponent<Round>()->roundType = type;
            PlainEnemy(&root->transform(), {-1, 0})->name = "LowMover";
            PlainEnemy(&root->transform(), {0, 0})->name = "LowStationary";
            PlainEnemy(&root->transform(), {1, 3})->name = "HighMover";
            PlainEnemy(&root->transform(), {-9, 0})->name = "OffScreenMover";
            PlainEnemy(&root->transform(), {1, 0})->name = "LowWithoutMover";
            // Gives movement to all but one enemy, so that each of the four others differs from
            // LowMover in a single deciding respect: its kind of movement, its height, its being
            // off screen or its having no mover.
            for (Transform* c : root->transform().children()) {
                if (c->gameObject().name == "LowStationary") c->gameObject().AddComponent<StationaryMovement>();
                else if (c->gameObject().name != "LowWithoutMover") c->gameObject().AddComponent<EnemyMovement>();
            }
            return root;
        });
        LoadGame({"Mixed"});
        ASSERT_TRUE(PlayRunning());
        // Reports the death directly, without hitting the ship; the frame after it lets destroyed
        // enemies leave the round before they are looked up.
        gm->OnPlayerDied();
        Frames(1);
        Transform& round = gm->currentRound()->transform();
        const bool wave = type == RoundType::Wave;
        // Only LowMover can go, and only in a wave. The view reaches 5 x 540/960, about 2.8, to
        // each side, so x = -9 is outside it, while HighMover at y = 3 is visible but too high.
        EXPECT_EQ(round.Find("LowMover") == nullptr, wave);
        EXPECT_NE(round.Find("LowStationary"), nullptr);
        EXPECT_NE(round.Find("HighMover"), nullptr);
        EXPECT_NE(round.Find("OffScreenMover"), nullptr);
        EXPECT_NE(round.Find("LowWithoutMover"), nullptr);
        for (EnemyMove* m : GameManager::EnemyMoves.Items())
            if (auto* em = dynamic_cast<EnemyMovement*>(m)) {
                EXPECT_FALSE(em->moving()) << "movers pause";
            }
    }
}

TEST_F(InvadersGameManagerTest, ChallengeBonusIsTheHitRateOf200RoundedUp) {
    // The bonus is 200 x killed / max, rounded up: 1/3 gives 66.7 and so 67, 2/3 gives 133.3 and
    // so 134. A challenge with no enemies, 0/0, must give 0 and not a division by zero.
    const struct {
        float killed, max;
        int bonus;
    } cases[] = {{7, 10, 140}, {1, 3, 67}, {10, 10, 200}, {0, 8, 0}, {2, 3, 134}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::ChallengeBonus(c.killed, c.max), c.bonus) << c.killed << "/" << c.max;

    AddCamera();
    // One particle appears for each bonus point, so the bonus is worth something only if the
    // player can collect them. A bonus of 0 adds none and leaves the 140 in place.
    GameManager::SpawnBonusParticles({0, 0, 0}, 140);
    EXPECT_EQ(ParticleFactory::GetLiveParticles().size(), 140u);
    for (Particle* p : ParticleFactory::GetLiveParticles()) EXPECT_TRUE(p->state().canBeCollectedByPlayer);
    GameManager::SpawnBonusParticles({0, 0, 0}, 0);
    EXPECT_EQ(ParticleFactory::GetLiveParticles().size(), 140u);
}

TEST_F(InvadersGameManagerTest, TheLastLifeEndsTheGameWithThePanelAndTheGif) {
    // The single enemy is never killed, so the round stays incomplete and the stored best must
    // remain 0.
    RoundTemplate("One", RoundType::Wave, {{0, 3}});
    LoadGame({"One"});
    ASSERT_TRUE(PlayRunning());
    auto* health = gm->player->GetComponent<PlayerHealth>();
    for (int i = 0; i < 3; ++i) {
        health->OnHit(1);
        // Waits for the ship to come back, so that the next hit finds it alive and costs another
        // life. The result is not checked, as the wait after the third hit may simply run out.
        RunUntil([&] { return !health->dead(); }, 4.0);
    }
    EXPECT_TRUE(gm->gameOver());
    EXPECT_TRUE(Debug::Contains("Gif - stopCapture"));
    // The game is over before the panel shows, so the panel gets its own wait of up to 3 s; the
    // share button and the preview are checked only after it.
    ASSERT_TRUE(RunUntil([&] { return overHandler->shown(); }, 3.0));
    EXPECT_TRUE(gm->ShareUI->activeSelf());
    EXPECT_TRUE(Debug::Contains("Gif - PreviewCapture"));
    EXPECT_EQ(PlayerPrefs::GetInt("rounds"), 0) << "no round was completed";
}

}  // namespace

}  // namespace invaders_test

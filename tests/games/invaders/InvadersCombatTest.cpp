// Shooting and being shot: the ship's guns and their upgrades, projectiles and their pools,
// enemy hits, shrinking, bombs, enemy guns and followers.
#include <gtest/gtest.h>

#include <cmath>

#include "InvadersFixture.h"
#include "engine/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/invaders/EnemyShoot.h"
#include "games/invaders/FollowerHealth.h"
#include "games/invaders/ObjectPool.h"
#include "games/invaders/PlayerShoot.h"
#include "games/invaders/PlayerShootModules.h"
#include "games/invaders/Projectile.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Scene for the gun and enemy tests: a camera, and otherwise only what each test builds.
class InvadersCombatTest : public mugloo_test::InvadersFixture {
  protected:
    void SetUp() override {
        InvadersFixture::SetUp();
        AddCamera();
    }
    // Builds a player gun with its settings in place before the scope closes. The pool of 12 is
    // twice the largest volley tested, so no shot is missing for want of a projectile.
    PlayerShoot* MakeGun(int damage, int burst, float interval) {
        Engine::BuildScope scope(*eng);
        auto* g = eng->CreateObject("Gun")->AddComponent<PlayerShoot>();
        g->bulletPrefab = kPlayerShotTemplate;
        g->damage = damage;
        g->bulletsPerBurst = burst;
        g->secsBetweenShot = interval;
        g->secDelayBetweenBulletsInBurst = 0.05f;
        g->numToPool = 12;
        return g;
    }
    // The order matters to the caller. The pool hands out its items in order, so as long as none
    // has come back, the list runs from the first bullet fired to the last.
    static std::vector<int> Damages(PlayerShoot* g) {
        std::vector<int> out;
        for (Projectile* p : g->pool().GetActive()) out.push_back(p->damage());
        return out;
    }
};

// The gun's damage goes to the first bullet of a burst and the rest do 1 each, so a longer burst
// adds little damage.
TEST_F(InvadersCombatTest, ABurstFiresItsDamageFirstThenOnes) {
    const struct {
        int damage, burst;
        bool doubleShot;
        std::vector<int> damages;
    } cases[] = {
        {5, 3, false, {5, 1, 1}},
        {5, 3, true, {5, 5, 1, 1, 1, 1}},  // pairs carry their bullet's damage
        {2, 1, false, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damages.size());
        // Two seconds between bursts keep the second burst out of the comparison.
        PlayerShoot* g = MakeGun(c.damage, c.burst, 2.0f);
        Frames(1);
        if (c.doubleShot) g->DoubleShootingForSeconds(10);
        g->BeginShooting();
        ASSERT_TRUE(RunUntil([&] { return g->pool().GetActive().size() >= c.damages.size(); }, 3.0));
        // 0.1 s is twice the delay between bullets in a burst, so one bullet too many would have
        // appeared by now.
        Frames(6);  // a burst ends; the next waits for the interval
        EXPECT_EQ(Damages(g), c.damages);
        Destroy(&g->gameObject());
        Frames(1);
    }
}

TEST_F(InvadersCombatTest, FireRateChangesStopAtTheMinimumAndBoostsEnd) {
    // Starts at the minimum already, so both kinds of decrease have nothing to take away.
    PlayerShoot* g = MakeGun(1, 1, 0.2f);
    Frames(1);
    g->DecrementSecBetweenShots(0.1f);
    g->DecrementSecBetweenShotsForSeconds(0.1f, 1);
    EXPECT_FLOAT_EQ(g->secsBetweenShot, 0.2f) << "never below 0.2";
    // 70 frames are 1.17 s, enough for the 1 s boost to end. A boost still running would make the
    // gun ignore the next one.
    Frames(70);

    g->secsBetweenShot = 0.5f;
    g->DecrementSecBetweenShotsForSeconds(0.2f, 1);
    EXPECT_FLOAT_EQ(g->secsBetweenShot, 0.3f);
    g->DecrementSecBetweenShotsForSeconds(0.2f, 1);
    EXPECT_FLOAT_EQ(g->secsBetweenShot, 0.3f) << "ignored during a boost";
    // The upgrade is kept until the boost ends: the gun stays at 0.3 for now, then settles at 0.5
    // - 0.1 = 0.4, not back at 0.5.
    g->DecrementSecBetweenShots(0.1f);  // a lasting upgrade during the boost
    EXPECT_FLOAT_EQ(g->secsBetweenShot, 0.3f);
    Frames(70);
    EXPECT_FLOAT_EQ(g->secsBetweenShot, 0.4f);
}

TEST_F(InvadersCombatTest, APausedProjectileKeepsItsVelocityAndFlightTime) {
    PlayerShoot* g = MakeGun(1, 1, 1);
    Frames(1);
    // Taken straight from the pool, so the gun's own timing plays no part in the test.
    Projectile* p = g->pool().GetObject();
    ASSERT_TRUE(p);
    p->Initialise(g, {0, 1}, 1);
    Frames(6);
    auto* rb = p->GetComponent<Rigidbody2D>();
    const Vec2 v = rb->velocity();
    ASSERT_GT(v.y, 1.0f);
    p->Pause();
    const Vec3 at = p->transform().position();
    const float flown = p->currentTimeAlive();
    // A full second of pause, in which neither the position nor the flight time may move.
    // Otherwise a paused shot would run out of its time in the air.
    Frames(60);
    EXPECT_EQ(p->transform().position(), at);
    EXPECT_FLOAT_EQ(p->currentTimeAlive(), flown);
    p->Resume();
    // The velocity is back at once, before any frame has run.
    EXPECT_FLOAT_EQ(rb->velocity().y, v.y);
    Frames(3);
    EXPECT_GT(p->transform().position().y, at.y);
    EXPECT_GT(p->currentTimeAlive(), flown);
}

TEST_F(InvadersCombatTest, APoolHandsOutItsInactiveItemsInOrderAndNeverGrows) {
    ObjectPool<Projectile> pool(kPlayerShotTemplate, 3);
    Projectile* a = pool.GetObject();
    Projectile* b = pool.GetObject();
    Projectile* c = pool.GetObject();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pool.GetObject(), nullptr) << "all in use";
    pool.PoolObject(b);
    EXPECT_FALSE(b->gameObject().activeSelf());
    // The parentheses round the vector are needed, as the macro would take the comma between the
    // braces for the end of an argument.
    EXPECT_EQ(pool.GetActive(), (std::vector<Projectile*>{a, c}));
    // b is the one free item, so it comes back although a and c stand on either side of it.
    EXPECT_EQ(pool.GetObject(), b);
    pool.PoolObject(a);
    // Returning an item twice must not put it in the pool a second time, or it could later be
    // handed out to two users.
    pool.PoolObject(a);
    EXPECT_EQ(pool.size(), 3u);
}

TEST_F(InvadersCombatTest, ModulesSwitchOnOneByOne) {
    PlayerShootModules* modules = nullptr;
    {
        Engine::BuildScope scope(*eng);
        GameObject* ship = eng->CreateObject("Ship");
        modules = ship->AddComponent<PlayerShootModules>();
        for (int i = 0; i < 2; ++i)
            modules->shootModules.emplace_back(eng->CreateObject("Module", &ship->transform()));
    }
    Frames(1);
    // Counts the modules that can still be switched on, so it falls to none as they are enabled.
    EXPECT_EQ(modules->GetNumberOfActionableModules(), 2);
    modules->EnableNewModule();
    EXPECT_TRUE(modules->shootModules[0]->activeSelf());
    EXPECT_FALSE(modules->shootModules[1]->activeSelf());
    modules->EnableNewModule();
    modules->EnableNewModule();  // all on: nothing more
    EXPECT_FALSE(modules->IsActionable());
}

// ---- Enemies --------------------------------------------------------------------------------

TEST_F(InvadersCombatTest, ASurvivedHitShrinksInStepsOf091PastItsTarget) {
    const struct {
        int damage;
        int steps;  // 1 point: towards 0.8 (3 steps); 2 points: towards 0.6 (6 steps)
    } cases[] = {{1, 3}, {2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // Three hit points, so that even the hit of 2 is survived; a fatal hit would leave nothing
        // to shrink.
        GameObject* e = PlainEnemy(nullptr, {0, 0}, 3);
        Frames(1);
        auto* h = e->GetComponent<EnemyHealth>();
        h->OnHit(c.damage);
        EXPECT_FLOAT_EQ(e->transform().localScale().x, 0.91f) << "the first step is at once";
        Frames(60);
        EXPECT_NEAR(e->transform().localScale().x, std::pow(0.91f, c.steps), 1e-5f);
        EXPECT_NEAR(e->transform().localScale().y, std::pow(0.91f, c.steps), 1e-5f);
        EXPECT_EQ(h->currentHitPoints(), 3 - c.damage);
        Destroy(e);
        Frames(1);
    }
}

// At x 40 the enemy is outside the camera's view. A shot is ignored there, while a blast still
// takes its point.
TEST_F(InvadersCombatTest, ABombHurtsAnEnemyOffScreenAShotDoesNot) {
    const struct {
        float x;
        bool bomb;
        int hpLeft;
    } cases[] = {{0, false, 2}, {0, true, 2}, {40, false, 3}, {40, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.bomb);
        GameObject* e = PlainEnemy(nullptr, {c.x, 0}, 3);
        Frames(1);
        auto* h = e->GetComponent<EnemyHealth>();
        if (c.bomb) {
            // Called through the interface, as a bomb that knows nothing of enemies would do it.
            BombListener* listener = h;
            EXPECT_EQ(&listener->owner(), &e->transform());
            listener->ExplosionInRange(1);
        } else {
            HitListener* listener = h;
            listener->OnHit(1);
        }
        EXPECT_EQ(h->currentHitPoints(), c.hpLeft);
        Destroy(e);
        Frames(1);
    }
}

// With the hook set, the hook is called in place of the destruction, while the death is still
// reported to its subscribers.
TEST_F(InvadersCombatTest, ADestroyHookKeepsTheEnemyButItsDeathIsReportedOnce) {
    GameObject* e = PlainEnemy(nullptr, {0, 0});
    Frames(1);
    auto* h = e->GetComponent<EnemyHealth>();
    int deaths = 0, hooks = 0;
    h->onDeath().Subscribe([&] { ++deaths; });
    h->onDestroyHook = [&] { ++hooks; };
    // Turns false if the enemy is destroyed after all, so it can be checked after the frames have
    // run.
    Ref<GameObject> enemy = e;
    h->OnHit(1);
    Frames(2);
    EXPECT_TRUE(enemy);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hooks, 1);
}

TEST_F(InvadersCombatTest, AShooterCyclesItsDirectionsFromItsRandomStart) {
    const std::vector<Vec2> dirs = {{0, -1}, {-1, -1}, {1, -1}};
    // Find a start at index 2, as the random draw makes it.
    EnemyShoot* shooter = nullptr;
    // The start index is random, so seeds are tried until one gives 2. Beginning at the last
    // direction makes the very first advance wrap round to 0.
    for (uint64_t seed = 1; seed < 50 && !shooter; ++seed) {
        Random::InitState(seed);
        GameObject* e = PlainEnemy(nullptr, {0, 0});
        EnemyShoot* s = nullptr;
        {
            Engine::BuildScope scope(*eng);
            s = eng->CreateObject("Gun", &e->transform())->AddComponent<EnemyShoot>();
            s->projectilePrefab = kEnemyShotTemplate;
            s->shootDirections = dirs;
        }
        Frames(1);
        // The first shooter with the wanted start is kept, which ends the loop; the others are
        // destroyed.
        if (s->currentShootDirIndex() == 2) shooter = s;
        else Destroy(e);
    }
    ASSERT_TRUE(shooter);
    Frames(1);
    for (int expected : {2, 0, 1, 2}) {
        ASSERT_TRUE(shooter->TryShoot());
        Frames(2);
        Projectile* p = nullptr;
        // The last projectile found is taken. That works because each shot is returned at the end
        // of its pass and no older one is left flying.
        for (Projectile* q : eng->FindObjectsOfType<Projectile>()) p = q;
        ASSERT_TRUE(p);
        // Normalised on both sides, so the direction is compared without the speed: {-1, -1}
        // becomes about -0.71 on each axis.
        const Vec2 v = p->GetComponent<Rigidbody2D>()->velocity().normalized();
        const Vec2 want = dirs[static_cast<size_t>(expected)].normalized();
        EXPECT_NEAR(v.x, want.x, 1e-3f) << expected;
        EXPECT_NEAR(v.y, want.y, 1e-3f) << expected;
        p->ReturnProjectile();
    }
}

TEST_F(InvadersCombatTest, TwoSpeedUpsBringADefaultShooterTo06Seconds) {
    // A plain object outside any scene is enough, as just the interval is changed and read.
    EnemyShoot s;
    s.IncrementSpeed();
    s.IncrementSpeed();
    EXPECT_NEAR(s.secsBetweenShot, 0.6f, 1e-6f);
}

TEST_F(InvadersCombatTest, AFollowerDiesAtOnceOnContactWhateverItsHealth) {
    const struct {
        const char* tag;
        bool dies;
    } cases[] = {{Tags::Enemy, true}, {Tags::Blackhole, true}, {"Untagged", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject* f = eng->CreateObject("Follower");
        auto* fh = f->AddComponent<FollowerHealth>();
        // Far more health than one hit would take, so the follower's death has to come from the
        // contact itself.
        fh->maxHealth = 50;
        f->SetActive(false);
        f->SetActive(true);  // restores the health
        // Placed away from the follower at the origin, so the contact comes from the direct call
        // below and not from the physics.
        GameObject* other = PlainEnemy(nullptr, {3, 3});
        other->tag = c.tag;
        Frames(1);
        fh->OnTriggerEnter2D(*other->GetComponent<Collider2D>());
        // A dead follower is switched off rather than destroyed, which is why it can still be
        // asked here.
        EXPECT_EQ(!f->activeSelf(), c.dies);
        Destroy(f);
        Destroy(other);
        Frames(1);
    }
}

}  // namespace

}  // namespace invaders_test

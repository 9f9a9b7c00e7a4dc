// Bombs and black holes: the fuse's colour cycle and its pause, where a press drops a bomb,
// the blast's reach (off screen too), the bomb stock and its shop item, the black hole's
// swelling, spray, grid pulse, pull and death, and the ship's field switched off while dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "InvadersFixture.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "games/invaders/Blackhole.h"
#include "games/invaders/Bomb.h"
#include "games/invaders/BombManager.h"
#include "games/invaders/DisableEffectWhenAnotherEffectorInScene.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/ParticlePulse.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/Projectile.h"
#include "games/invaders/ScaleOscillation.h"
#include "games/invaders/Score.h"
#include "games/invaders/ShopController.h"
#include "games/invaders/ShopPurchaseAction.h"
#include "games/invaders/ShopPurchaseActionableImpl.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Plays bombs and black holes frame by frame and checks fuse, blast, stock, pull and the ship's
// field against worked numbers. Bare bombs and black holes are built straight into the engine for
// the narrow tests, while input, pause, shop and respawn are tested in the loaded game scene,
// where a tap goes through the pointer input to the bomb manager. The scene helper must run first
// there, as it fills the two manager pointers the tests use. Objects that may die during a test
// are watched through Ref handles, which turn false once the object is gone. Expected times assume
// 60 frames a second.
class InvadersBombTest : public mugloo_test::InvadersFixture {
  protected:
    /// A bomb of `colours` flash colours at `pos`, built like the template but bare.
    Bomb* MakeBomb(int colours, Vec2 pos = {}, float radius = 2.5f) {
        Engine::BuildScope scope(*eng);
        GameObject* o = eng->CreateObject("Bomb");
        o->transform().SetPosition({pos.x, pos.y, 0});
        o->AddComponent<SpriteRenderer>()->sprite = Sprite::Load("invaders/bomb.svg", 150, 0, 1);
        auto* b = o->AddComponent<Bomb>();
        const Color palette[] = {Color::Hex(0xFF0000), Color::Hex(0x00FF00), Color::Hex(0x0000FF),
                                 Color::Hex(0xFFFF00)};
        // The palette holds four colours, so `colours` must not go above 4; a fifth would read
        // past its end.
        for (int i = 0; i < colours; ++i) b->colors.push_back(palette[i]);
        b->radius = radius;
        return b;
    }
    /// A black hole from the game's template at `pos`.
    Blackhole* MakeBlackHole(Vec2 pos) {
        GameObject* o = eng->Instantiate(kBlackHoleTemplate, {pos.x, pos.y, 0});
        // A failed instantiation comes back as null, so a caller can assert on the result.
        return o ? o->GetComponent<Blackhole>() : nullptr;
    }
    /// The game scene with one far-away enemy, run until the round is being played.
    void LoadGame() {
        RoundTemplate("Far", RoundType::Wave, {{0, 4}});
        Load(kGameScene);
        gm = eng->FindObjectOfType<GameManager>();
        // Replaces the scene's own rounds before any frame is run, so the game starts with the
        // quiet one.
        gm->roundPrefabs = {"Far"};
        bombs = eng->FindObjectOfType<BombManager>();
        ASSERT_TRUE(bombs);
        // A failed ASSERT here leaves only this helper; the calling test goes on unless it checks
        // HasFatalFailure itself.
        ASSERT_TRUE(RunUntil([&] { return gm->IsPlaying(); }, 6));
    }
    /// A tap at a viewport point, a frame for the press and one for the release.
    void TapViewport(Vec2 v) {
        // Viewport coordinates are fractions of the screen, so {0.5, 0.5} becomes half the width
        // and half the height in pixels.
        const Vec2 px{v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height())};
        input->PointerDown(0, px);
        Frames(1);
        input->PointerUp(0, px);
        Frames(1);
    }
    int LiveBombs() { return static_cast<int>(eng->FindObjectsOfType<Bomb>().size()); }
    static int LiveParticles() { return static_cast<int>(ParticleFactory::GetLiveParticles().size()); }

    GameManager* gm = nullptr;
    BombManager* bombs = nullptr;
};

TEST_F(InvadersBombTest, TheFuseCyclesItsColoursEverFasterAndExplodesAfterFiveSeconds) {
    const struct {
        int colours;
        int seeds;
    } cases[] = {{3, 6}, {4, 3}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        std::vector<int> starts;
        for (int seed = 0; seed < c.seeds; ++seed) {
            // A fixed seed makes the random starting colour the same on each run of the test.
            Random::InitState(static_cast<uint64_t>(seed + 1));
            Bomb* b = MakeBomb(c.colours, {0, 30});  // far from anything it could hurt
            Ref<Bomb> ref = b;
            std::vector<int> changesAt, shown;
            int frame = 0;
            // The cap of 400 frames ends the loop for a bomb that never explodes; the check on
            // `ref` below then reports it.
            while (ref && frame < 400) {
                Frames(1);
                ++frame;
                // `ref` is tested again because the frame just run may have destroyed the bomb.
                // The -1 stands for no colour yet, so the first colour seen is recorded too, and
                // after it only real changes are.
                if (ref && ref->shownColour() != (shown.empty() ? -1 : shown.back())) {
                    shown.push_back(ref->shownColour());
                    changesAt.push_back(frame);
                }
            }
            EXPECT_FALSE(ref) << "gone once it has exploded";
            // 5 s at 60 frames a second; the sum of the frame times may land a frame later.
            EXPECT_GE(frame, 300);
            EXPECT_LE(frame, 301);
            ASSERT_FALSE(shown.empty());
            starts.push_back(shown.front());
            // With three colours the start may be 0 or 1, with four 0 to 2. The max keeps the
            // limit at 1 for a single colour, which can only start on 0.
            EXPECT_LT(shown.front(), std::max(c.colours - 1, 1)) << "never starts on the last colour";
            // In order, round and round, while a frame's step is shorter than the half colour
            // that the last one is shown for (the first 3 s); later a fast step may skip it.
            for (size_t i = 1; i < shown.size() && changesAt[i] < 180; ++i)
                ASSERT_EQ(shown[i], (shown[i - 1] + 1) % c.colours) << "in order, round and round";
            // A single colour never changes, so there are no gaps to compare and the vector
            // accesses below would be out of range.
            if (c.colours == 1) {
                EXPECT_EQ(shown.size(), 1u);
                continue;
            }
            // The gaps between changes shrink: the first is far longer than the last.
            ASSERT_GE(changesAt.size(), 6u);
            // Entry 0 is the frame on which the starting colour was first seen, so this gap is the
            // time that colour was shown.
            const int first = changesAt[1] - changesAt[0];
            const int last = changesAt.back() - changesAt[changesAt.size() - 2];
            EXPECT_GT(first, 4 * last);
        }
        if (c.colours == 3) {
            EXPECT_NE(std::find(starts.begin(), starts.end(), 0), starts.end());
            EXPECT_NE(std::find(starts.begin(), starts.end(), 1), starts.end());
        }
    }
}

TEST_F(InvadersBombTest, APausedBombStopsItsFuseAndFlashingAndGoesOnWhereItStopped) {
    AddCamera();
    Bomb* b = MakeBomb(3, {0, 30});
    Ref<Bomb> ref = b;
    // Two of the fuse's five seconds are used up before the pause.
    Frames(120);
    b->Pause();
    const float fuse = b->fuseTime();
    const int colour = b->shownColour();
    // Ten seconds, twice the whole fuse, so a bomb that kept burning would be long gone.
    Frames(600);
    ASSERT_TRUE(ref) << "a paused bomb never goes off";
    EXPECT_EQ(b->fuseTime(), fuse);
    EXPECT_EQ(b->shownColour(), colour);
    b->Resume();
    // 120 + 175 = 295 burning frames, just short of the 300 the fuse needs; the ten after them
    // pass 300 with room for rounding. Together the two steps show that the pause neither used up
    // nor gave back any time.
    Frames(175);
    ASSERT_TRUE(ref) << "3 s of the fuse are left";
    Frames(10);
    EXPECT_FALSE(ref);
}

TEST_F(InvadersBombTest, TheGameManagersPauseReachesEveryBomb) {
    LoadGame();
    TapViewport({0.5f, 0.5f});
    ASSERT_EQ(LiveBombs(), 1);
    Bomb* b = eng->FindObjectOfType<Bomb>();
    // Pausing through the game manager, not on the bomb itself, shows that it also finds a bomb
    // dropped in the middle of a round.
    gm->PauseCurrentRoundEntities();
    EXPECT_TRUE(b->paused());
    gm->ResumeCurrentRoundEntities();
    EXPECT_FALSE(b->paused());
}

TEST_F(InvadersBombTest, APressDropsABombOnlyInsideThePlayAreaWhilePlayingAndAlive) {
    enum class Press { Tap, RightClick, KeyB };
    enum class State { Playing, Paused, Dead, NoBombs, BetweenRounds };
    const struct {
        const char* name;
        Press press;
        Vec2 at;
        State state;
        bool drops;
    } cases[] = {
        {"middle", Press::Tap, {0.5f, 0.5f}, State::Playing, true},
        {"top of the band", Press::Tap, {0.5f, 0.82f}, State::Playing, true},
        {"bottom of the band", Press::Tap, {0.5f, 0.26f}, State::Playing, true},
        {"too high", Press::Tap, {0.5f, 0.9f}, State::Playing, false},
        {"the steering strip", Press::Tap, {0.5f, 0.2f}, State::Playing, false},
        {"the left edge", Press::Tap, {0.05f, 0.5f}, State::Playing, false},
        {"the right edge", Press::Tap, {0.95f, 0.5f}, State::Playing, false},
        {"right click", Press::RightClick, {0.3f, 0.6f}, State::Playing, true},
        {"right click too high", Press::RightClick, {0.3f, 0.95f}, State::Playing, false},
        {"key B", Press::KeyB, {}, State::Playing, true},
        {"paused", Press::Tap, {0.5f, 0.5f}, State::Paused, false},
        {"ship dead", Press::Tap, {0.5f, 0.5f}, State::Dead, false},
        {"no bombs left", Press::Tap, {0.5f, 0.5f}, State::NoBombs, false},
        {"between rounds", Press::Tap, {0.5f, 0.5f}, State::BetweenRounds, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is loaded afresh for each case, so the stock is back at one bomb and no pause,
        // death or ended round carries over.
        LoadGame();
        // A fatal failure in the helper does not stop this test, and the pointers used below could
        // then be null.
        if (HasFatalFailure()) return;
        ASSERT_EQ(bombs->bombCount(), 1);
        auto* pause = eng->FindObjectOfType<PauseHandler>();
        auto* health = gm->player->GetComponent<PlayerHealth>();
        switch (c.state) {
            case State::Playing: break;
            case State::Paused: pause->Pause(); break;
            // A single hit is enough to kill the ship.
            case State::Dead: health->OnHit(1); break;
            case State::NoBombs:
                TapViewport({0.5f, 0.5f});
                ASSERT_EQ(bombs->bombCount(), 0);
                // 400 frames outlast the 300-frame fuse, so this first bomb does not mix with the
                // count taken below.
                Frames(400);  // that bomb goes off
                break;
            case State::BetweenRounds:
                // With its enemies dead the round is over; the two frames let the game manager
                // notice and leave the playing state.
                for (EnemyHealth* e : eng->FindObjectsOfType<EnemyHealth>()) e->Kill(false);
                Frames(2);
                ASSERT_FALSE(gm->IsPlaying());
                break;
        }
        // Both numbers are taken after the state is set up, so only the effect of the press itself
        // is measured.
        const int before = LiveBombs();
        const int count = bombs->bombCount();
        const Vec2 px{c.at.x * static_cast<float>(Screen::width()), c.at.y * static_cast<float>(Screen::height())};
        switch (c.press) {
            case Press::Tap: TapViewport(c.at); break;
            case Press::RightClick:
                input->MouseButtonDown(1, px);
                Frames(1);
                input->MouseButtonUp(1, px);
                Frames(1);
                break;
            case Press::KeyB:
                input->KeyDown(KeyCode::B);
                Frames(1);
                input->KeyUp(KeyCode::B);
                Frames(1);
                break;
        }
        EXPECT_EQ(LiveBombs() - before, c.drops ? 1 : 0);
        // A refused press must not cost a bomb either.
        EXPECT_EQ(bombs->bombCount(), c.drops ? count - 1 : count);
        if (!c.drops) continue;
        // The stock was one, so the bomb found is the one this press dropped.
        Bomb* b = eng->FindObjectOfType<Bomb>();
        const Vec3 p = b->transform().position();
        // The camera stands at another depth, so the drop point has to be brought onto the plane
        // of play, or the bomb would miss the game's objects.
        EXPECT_EQ(p.z, 0);
        Camera* cam = Camera::main();
        const Vec3 v = cam->WorldToViewportPoint(p);
        // A key press has no screen position, so the bomb goes above the ship at a fixed height in
        // the view, and the case's `at` is not used.
        if (c.press == Press::KeyB) {
            // Straight above the ship.
            EXPECT_NEAR(p.x, gm->player->transform().position().x, 1e-3f);
            EXPECT_NEAR(v.y, BombManager::KEY_DROP_VIEWPORT_Y, 1e-3f);
        } else {
            EXPECT_NEAR(v.x, c.at.x, 1e-3f);
            EXPECT_NEAR(v.y, c.at.y, 1e-3f);
        }
    }
}

TEST_F(InvadersBombTest, TheBlastHurtsWhatIsTaggedAndInRangeOnScreenOrNot) {
    AddCamera();
    // The view is 2.81 units either side; the bomb sits near its right edge.
    const struct {
        const char* name;
        Vec2 at;
        const char* tag;
        bool hurt;
    } cases[] = {
        {"on screen in range", {1.0f, 0}, Tags::Enemy, true},
        {"off screen in range", {4.7f, 0}, Tags::Enemy, true},
        {"out of range", {6.2f, 0}, Tags::Enemy, false},
        {"untagged in range", {2.0f, 0.5f}, "Untagged", false},
    };
    std::vector<Ref<EnemyHealth>> enemies;
    for (const auto& c : cases) {
        // Three hit points against a damage of 2 leave one, so a hurt enemy survives and its loss
        // can be read exactly.
        GameObject* o = PlainEnemy(nullptr, c.at, 3);
        o->tag = c.tag;
        enemies.emplace_back(o->GetComponent<EnemyHealth>());
    }
    Frames(1);
    Bomb* b = MakeBomb(3, {2.6f, 0});
    b->damage = 2;
    // A short fuse, set before the bomb has run a frame, keeps the explosion inside the one-second
    // limit below.
    b->secsToExplode = 0.5f;
    Ref<Bomb> ref = b;
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 1));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(enemies[i]);
        EXPECT_EQ(enemies[i]->currentHitPoints(), cases[i].hurt ? 1 : 3);
    }
    // The burst: collectable sparks of the colour shown.
    const std::vector<Particle*> sparks = ParticleFactory::GetLiveParticles();
    // The count is exact, so sparks from any source other than this bomb would fail the test too.
    ASSERT_EQ(sparks.size(), static_cast<size_t>(Bomb::NUM_OF_PARTICLES_ON_DEATH));
    for (Particle* p : sparks) EXPECT_TRUE(p->state().canBeCollectedByPlayer);
}

TEST_F(InvadersBombTest, AnEnemyOfTwoCollidersKilledByTheBlastIsCountedOnceByItsRound) {
    AddCamera();
    // The second enemy keeps the round open. The bomb at {0.5, 0} with a radius of 1.5 is 0.5 from
    // the first and about 4.5 from the second.
    RoundTemplate("Two", RoundType::Wave, {{0, 0}, {0, 4.5f}});
    GameObject* root = eng->Instantiate("Two");
    auto* round = root->GetComponent<Round>();
    ASSERT_EQ(round->enemiesRemaining(), 2);
    // The near enemy gets a second hit box.
    GameObject* near = &root->transform().GetChild(0)->gameObject();
    // A search for colliders in range can now meet the same enemy twice; counting its death for
    // each box would take the round from 2 to 0.
    near->AddComponent<BoxCollider2D>()->isTrigger = true;
    ASSERT_EQ(near->GetComponents<BoxCollider2D>().size(), 2u);
    Frames(1);
    Bomb* b = MakeBomb(3, {0.5f, 0}, 1.5f);
    b->secsToExplode = 0.2f;
    Frames(30);
    EXPECT_EQ(round->enemiesRemaining(), 1) << "one death, one count; the far enemy holds the round";
}

TEST_F(InvadersBombTest, TheFusesSparkPulsesAroundItsFirstScale) {
    // The scale is the first scale plus 0.1 times the sine of ten times the seconds. At 3 pi / 20
    // s the sine is -1, so 0.8 becomes 0.7: the swing is a fixed 0.1 and does not shrink with the
    // first scale.
    const struct {
        float initial;
        double seconds;
        float scale;
    } cases[] = {
        {1, 0, 1},
        {1, Mathf::PI / 20, 1.1f},        // sin(pi / 2)
        {0.8f, 3 * Mathf::PI / 20, 0.7f},  // sin(3 pi / 2)
        {0.8f, Mathf::PI / 10, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_NEAR(ParticlePulse::ScaleAt(c.initial, c.seconds), c.scale, 1e-5f);
    }
    // On the bomb's spark, every frame, from the scale it was built with.
    GameObject* bomb = eng->Instantiate(kBombTemplate, {0, 30, 0});
    Transform* spark = bomb->transform().Find("Spark");
    ASSERT_TRUE(spark && spark->gameObject().GetComponent<ParticlePulse>());
    for (int i = 0; i < 5; ++i) {
        Frames(7);
        // The expected scale comes from the real-time clock, so the spark has to read that same
        // clock and not count its own age.
        const float want = ParticlePulse::ScaleAt(1, Time::realtimeSinceStartup());
        EXPECT_NEAR(spark->localScale().x, want, 1e-5f);
        EXPECT_EQ(spark->localScale().y, spark->localScale().x);
    }
}

TEST_F(InvadersBombTest, ABlackHoleTakesNoBlastWithoutABombListenerButDiesOfShots) {
    AddCamera();
    Blackhole* hole = MakeBlackHole({0, 0});
    ASSERT_TRUE(hole);
    Ref<Blackhole> ref = hole;
    Frames(1);
    const int hp = hole->currentHitPoints();
    // Only 0.5 away with a radius of 2.5, so distance cannot be what spares the black hole.
    Bomb* b = MakeBomb(3, {0.5f, 0});
    b->secsToExplode = 0.2f;
    Frames(30);
    ASSERT_TRUE(ref);
    EXPECT_EQ(hole->currentHitPoints(), hp) << "bombs reach it only through a BombListener";
    int deaths = 0, hits = 0;
    // Subscribed after the blast, so the counters see nothing but the direct hits. They are
    // declared before the connections and so outlive them.
    ScopedConnection d = hole->onDeath().Subscribe([&] { ++deaths; });
    ScopedConnection h = hole->onHit().Subscribe([&] { ++hits; });
    // Clears the sparks the explosion left behind before the hits are counted.
    ParticleFactory::RemoveAllActiveParticles();
    Frames(1);
    // One hit short of the end, which proves that the last hit point still keeps it alive.
    for (int i = 0; i < hp - 1; ++i) hole->OnHit(1);
    EXPECT_EQ(hits, hp - 1);
    EXPECT_EQ(deaths, 0);
    hole->OnHit(1);
    // The death is announced within the hit itself, while the object is checked for removal only
    // after another frame.
    EXPECT_EQ(deaths, 1);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(InvadersBombTest, AShotAtABlackHoleOffScreenCountsForNothing) {
    AddCamera();
    // The view ends at about 2.81 units, so x = 6 is well outside it.
    Blackhole* hole = MakeBlackHole({6, 0});
    Frames(1);
    const int hp = hole->currentHitPoints();
    hole->OnHit(1);
    EXPECT_EQ(hole->currentHitPoints(), hp);
    // The blast's entry point is called directly, as no listener carries explosions to this black
    // hole.
    hole->ExplosionInRange(1);
    EXPECT_EQ(hole->currentHitPoints(), hp - 1) << "a blast needs no sight of it";
}

TEST_F(InvadersBombTest, ABlackHoleHitThreeTimesPulsesBetweenPointFourAndOne) {
    AddCamera();
    Blackhole* hole = MakeBlackHole({0, 0});
    hole->hitPoints = 10;
    hole->percentageScaleDownWhenHit = 20;
    // Run again by hand after the two fields above were changed, so that it works with the new
    // values.
    hole->OnEnable();
    auto* pulse = hole->GetComponent<ScaleOscillation>();
    pulse->minScale = 0.7f;
    pulse->maxScale = 1.3f;
    pulse->scaleSpeed = 5;
    pulse->scaleDecreaseOnHit = 0.1f;
    // Lets the scale settle into the new limits before they are measured.
    Frames(30);
    // The start values lie outside any expected scale, so the first sample replaces both.
    float lo = 10, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lo = std::min(lo, hole->transform().localScale().x);
        hi = std::max(hi, hole->transform().localScale().x);
    }
    // The limits are met almost exactly, so the swing has to stop on them and not overshoot by
    // part of a frame's step.
    EXPECT_NEAR(lo, 0.7f, 1e-4f);
    EXPECT_NEAR(hi, 1.3f, 1e-4f);
    // Each hit lowers both limits by 0.1, so three take 0.7 to 0.4 and 1.3 to 1.0. With ten hit
    // points the black hole survives them.
    for (int i = 0; i < 3; ++i) {
        hole->OnHit(1);
        EXPECT_FALSE(pulse->scalingUp()) << "a hit starts it shrinking";
        Frames(5);
    }
    // A hit also disturbs the scale at once, so the swing is given a second to settle between the
    // lowered limits.
    Frames(60);
    lo = 10, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const Vec3 s = hole->transform().localScale();
        EXPECT_EQ(s.x, s.y);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
    }
    EXPECT_NEAR(lo, 0.4f, 1e-4f);
    EXPECT_NEAR(hi, 1.0f, 1e-4f);
}

TEST_F(InvadersBombTest, TheGridPulseTurnsFromPullToPushAsTheSprayTurns) {
    const float step = Blackhole::SPRAY_ANGLE_STEP;
    // A fiftieth of a full turn, 2 pi / 50.
    EXPECT_NEAR(step, 0.12566371f, 1e-7f);
    // The force is 0.06 times the sine of half the spray angle. After 75 frames the angle is -3
    // pi, half of it is -3 pi / 2, and the sine is 1. One cycle of pull and push therefore takes
    // 100 frames, two turns of the spray.
    const struct {
        int frames;
        float force;
    } cases[] = {
        {0, 0},
        {25, -0.06f},  // half a turn: sin(-pi/2): pushing out at full strength
        {50, 0},
        {75, 0.06f},  // pulling in at full strength
        {100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        EXPECT_NEAR(Blackhole::GridPulseForce(-step * static_cast<float>(c.frames)), c.force, 1e-5f);
    }
    // A live black hole turns its spray by the step every frame and keeps spraying.
    AddCamera();
    Blackhole* hole = MakeBlackHole({0, 0});
    Frames(1);
    const float a0 = hole->sprayAngleRadians();
    ParticleFactory::RemoveAllActiveParticles();
    Frames(1);
    Frames(60);
    // 1 + 60 frames have passed since `a0`, and each lowers the angle by one step, so adding 61
    // steps should give zero. The remainder by 4 pi, one full force cycle, accepts an angle that
    // has been wrapped around in between.
    EXPECT_NEAR(std::remainder(hole->sprayAngleRadians() - a0 + 61 * step, 4 * Mathf::PI), 0, 1e-3f);
    EXPECT_EQ(LiveParticles(), 4) << "a spark every 0.25 s";
}

TEST_F(InvadersBombTest, ABlackHolePullsSparksAndShots) {
    AddCamera();
    MakeBlackHole({0, 0});
    Frames(1);
    // Removes the black hole's own spray, so that the spark made below is followed in a clear
    // field.
    ParticleFactory::RemoveAllActiveParticles();
    Frames(1);
    ParticleSettings s;
    // Lets the pull act on the spark from the start and not after a first delay, which matters in
    // a test of only 20 frames.
    s.ignoreInitialEffectorTime = true;
    s.lengthMultiplier = 20;
    s.maxLengthClamp = 1.5f;
    // Almost at rest and heading slightly away from the centre, so coming closer can only be the
    // work of the pull.
    s.velocity = {0, 0.01f};
    Particle* spark = ParticleFactory::CreateParticle({2, 1.5f, 0}, Color::white(), 500, {1, 1}, s);
    ASSERT_TRUE(spark);
    // A shot flying straight up past it, to its right.
    GameObject* shot = eng->Instantiate(kPlayerShotTemplate, {1.2f, -2, 0});
    auto* p = shot->GetComponent<Projectile>();
    p->Initialise(nullptr, {0, 1}, 1);
    // The spark starts 2.5 units out, from {2, 1.5}, and has to come at least 0.3 nearer.
    const float d0 = Vec3::Distance(spark->position, {});
    Frames(20);
    EXPECT_LT(Vec3::Distance(spark->position, {}), d0 - 0.3f) << "the spark falls in";
    // The shot began with no sideways speed, and the black hole lies to its left, so a negative x
    // means it is being drawn in.
    EXPECT_LT(shot->GetComponent<Rigidbody2D>()->velocity().x, -0.2f) << "the shot bends towards it";
}

TEST_F(InvadersBombTest, TheShipsFieldIsOffWhileTheShipIsDeadAndBackAfterItsRespawn) {
    LoadGame();
    auto* health = gm->player->GetComponent<PlayerHealth>();
    auto* field = gm->player->GetComponent<ParticleEffector>();
    auto* sw = gm->player->GetComponentInChildren<DisableEffectWhenAnotherEffectorInScene>();
    ASSERT_TRUE(field && sw);
    // Remembered from the scene, because the respawn has to restore this very value and not merely
    // some positive force.
    const float force = field->force;
    ASSERT_GT(force, 0);
    health->OnHit(1);
    EXPECT_EQ(field->force, 0);
    // The same death that switches off the field also blocks the dropping of bombs.
    EXPECT_FALSE(bombs->canPlaceBombs());
    ASSERT_TRUE(RunUntil([&] { return !health->dead(); }, 6));
    EXPECT_EQ(field->force, force);
    EXPECT_TRUE(bombs->canPlaceBombs());
    // The switch is now worked directly, without a death, and must restore the same force.
    sw->DisableEffector();
    EXPECT_EQ(field->force, 0);
    sw->EnableEffector();
    EXPECT_EQ(field->force, force);
}

TEST_F(InvadersBombTest, TheStockStartsAtOneGrowsInTheShopAndShowsOnTheCounter) {
    LoadGame();
    Text* counter = nullptr;
    if (GameObject* ui = GameObject::FindWithTag(Tags::BombUI))
        if (Transform* t = ui->transform().Find("BombText")) counter = t->gameObject().GetComponent<Text>();
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->text, "x1");
    // The shop is hidden while the round is played: look through every object.
    ShopPurchaseActionableImpl* item = nullptr;
    ShopPurchaseAction* till = nullptr;
    for (const auto& o : eng->objects()) {
        // The list may hold empty entries, so each is tested before its name is read.
        if (o && o->name == "BuyBomb") item = o->GetComponent<ShopPurchaseActionableImpl>();
        if (o && o->name == "ShopPanel") till = o->GetComponent<ShopPurchaseAction>();
    }
    ASSERT_TRUE(item && till);
    auto* score = eng->FindObjectOfType<Score>();
    // Exactly enough for two bombs. Prices of 10 and 20 use up the 30 points, and the next price
    // of 40 fits a cost that doubles with each purchase.
    score->score = 30;
    till->DoAction(item);
    till->DoAction(item);
    EXPECT_EQ(score->score, 0);
    // The starting bomb plus the two bought.
    EXPECT_EQ(bombs->bombCount(), 3);
    EXPECT_EQ(counter->text, "x3");
    EXPECT_EQ(item->cost, 40);
    till->DoAction(item);  // 40 points short
    // A purchase the score cannot cover must leave the stock alone.
    EXPECT_EQ(bombs->bombCount(), 3);
    TapViewport({0.5f, 0.5f});
    // The counter has to follow a bomb being used as well as one being bought.
    EXPECT_EQ(counter->text, "x2");
}

}  // namespace
}  // namespace invaders_test

// The invaders particle system: the pool and its recycling, ageing in frames, the fade and
// stretch, the force fields, collection by the ship and the view's edges.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/PauseHandler.h"
#include "tests/games/invaders/InvadersFixture.h"

namespace mugloo_test {
namespace {
using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

// Helpers for a pool that is reached through static calls. Factory must run before Spark, because
// CreateParticle takes its particle from the factory in the scene.
class InvadersParticleTest : public InvadersFixture {
  protected:
    ParticleFactory* Factory(int size) {
        auto* f = eng->CreateObject("ParticleFactory")->AddComponent<ParticleFactory>();
        // Set before the first frame, because the pool is filled to this size when the factory
        // starts.
        f->maxParticleCount = size;
        Frames(1);  // starts: the pool is filled
        return f;
    }
    // A damping of 1 leaves the velocity as it is from frame to frame, so tests can compare it
    // with the starting value.
    static ParticleSettings Moving(Vec2 velocity, float damping = 1) {
        ParticleSettings s;
        s.velocity = velocity;
        s.velocityDampModifier = damping;
        return s;
    }
    // The default life of 1000 frames is far longer than these tests run, so a particle that
    // disappears has ended for some reason other than age.
    static Particle* Spark(Vec2 at, const ParticleSettings& s, float duration = 1000) {
        return ParticleFactory::CreateParticle({at.x, at.y, 0}, Color::white(), duration, {1, 1},
                                               s);
    }
};

// The pool never grows past its size. When it is full, a new particle takes over the oldest entry,
// which then moves to the newest end of the live list.
TEST_F(InvadersParticleTest, AFullPoolRecyclesItsOldestParticle) {
    ParticleFactory* f = Factory(3);
    ASSERT_EQ(f->capacity(), 3);
    Particle* made[4];
    // The particles start at x 0, 0.5, 1 and 1.5. The fourth finds the pool of three full and
    // reuses the first entry, so a pointer kept to the first now shows x 1.5.
    for (int i = 0; i < 4; ++i) made[i] = Spark({0.5f * i, 0}, Moving({0.01f, 0}));
    EXPECT_EQ(made[3], made[0]) << "the oldest entry is reused";
    EXPECT_FLOAT_EQ(made[3]->position.x, 1.5f);
    EXPECT_EQ(f->count(), 3);
    const std::vector<Particle*> want{made[1], made[2], made[3]};
    EXPECT_EQ(ParticleFactory::GetLiveParticles(), want) << "oldest first, the recycled one newest";
    // Removing the middle one keeps the order of the survivors.
    made[2]->percentLife = 0;
    // The factory drops dead particles in its own update, so a frame must pass before the list and
    // the count show the removal.
    Frames(1);
    const std::vector<Particle*> left{made[1], made[3]};
    EXPECT_EQ(ParticleFactory::GetLiveParticles(), left);
    EXPECT_EQ(f->count(), 2);
    // ParticlesRemaining turns false at once, while the count is checked only after the factory
    // has run another frame.
    ParticleFactory::RemoveAllActiveParticles();
    EXPECT_FALSE(ParticleFactory::ParticlesRemaining());
    Frames(1);
    EXPECT_EQ(f->count(), 0);
}

TEST_F(InvadersParticleTest, AnEmptyPoolCreatesNothingAndSaysSo) {
    // Clears earlier messages, so that the one found below comes from this factory.
    Debug::Clear();
    Factory(0);
    EXPECT_TRUE(Debug::Contains("maxParticleCount must be greater than zero"));
    // With no pool to draw from, creation gives back null instead of failing, so a caller must be
    // ready for that.
    EXPECT_EQ(Spark({0, 0}, Moving({0.01f, 0})), nullptr);
    EXPECT_FALSE(ParticleFactory::ParticlesRemaining());
}

TEST_F(InvadersParticleTest, DurationIsCountedInFactoryFramesAndStopsWhilePaused) {
    Factory(8);
    auto* pause = eng->CreateObject("Pause")->AddComponent<PauseHandler>();
    Frames(1);                             // the handler starts unpaused
    // The factory already started inside Factory(8), before there was a pause handler to find.
    // Starting it again by hand lets it pick the handler up.
    ParticleFactory::instance()->Start();  // takes the pause handler
    for (int duration : {1, 5, 200}) {
        SCOPED_TRACE(duration);
        Particle* p = Spark({0, 0}, Moving({0.01f, 0}), static_cast<float>(duration));
        pause->isPaused = true;
        Frames(10);
        EXPECT_FLOAT_EQ(p->percentLife, 1) << "no ageing while paused";
        pause->isPaused = false;
        // A particle of duration 1 ends in its first frame, so there is no earlier moment to
        // check. With 5, it must still be there after 4 frames and be gone 2 frames later.
        if (duration > 1) {
            Frames(duration - 1);
            EXPECT_TRUE(ParticleFactory::ParticlesRemaining());
        }
        Frames(duration == 1 ? 1 : 2);  // float steps of 1/duration may leave a sliver
        EXPECT_FALSE(ParticleFactory::ParticlesRemaining());
    }
}

TEST_F(InvadersParticleTest, AlphaFollowsLifeAndSpeed) {
    const struct {
        float life, speed, alpha;
    } cases[] = {{1, 1, 1}, {0.1f, 1, 0.16f}, {1, 0.002f, 0.04f}, {1, 0.006f, 0.36f}, {0, 1, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(Particle::AlphaFor(c.life, c.speed), c.alpha, 1e-6f)
            << c.life << " " << c.speed;
}

TEST_F(InvadersParticleTest, AStreakSlowsShrinksAndFadesUntilItStops) {
    Factory(4);
    // The velocity has a length of 0.005, which one frame of damping brings to 0.0045.
    ParticleSettings s = Moving({0.003f, 0.004f}, 0.9f);
    s.lengthMultiplier = 10;
    s.removeWhenAlphaReachesThreshold = true;
    Particle* p = Spark({0, 0}, s);
    Frames(1);
    // These are the values after the first frame. The loop then demands that speed, length and
    // alpha each fall in every single frame, so they are taken anew at the end of each pass.
    float speed = p->state().velocity.magnitude(), len = p->scale.x, alpha = p->colour.a;
    EXPECT_NEAR(speed, 0.005f * 0.9f, 1e-7f);
    // A streak is turned to lie along its path, in degrees from the x axis, here about 53.13.
    EXPECT_NEAR(p->rotation, std::atan2(0.4f, 0.3f) * Mathf::Rad2Deg, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_LT(p->state().velocity.magnitude(), speed);
        EXPECT_LT(p->scale.x, len);
        EXPECT_LT(p->colour.a, alpha);
        speed = p->state().velocity.magnitude(), len = p->scale.x, alpha = p->colour.a;
    }
    EXPECT_TRUE(RunUntil([] { return !ParticleFactory::ParticlesRemaining(); }, 3.0))
        << "removed once its alpha falls below the threshold";
}

// Each case applies a set of fields once to a particle at the origin and checks the change in
// velocity. Attractors and black holes pull and repellers push. Any repeller or black hole with a
// force other than 0 makes attractors add nothing.
TEST_F(InvadersParticleTest, ForceFieldsFollowTheFalloffAndBlackHolesSilenceAttractors) {
    using T = ParticleEffector::EffectorType;
    struct Field {
        T type;
        Vec3 at;
        float force, distance, rotateDistance;
    };
    // The falloff by distance. It is nearly flat at these ranges: 0.9999 at distance 1 and 0.9996
    // at distance 2.
    auto k = [](float b) { return 10000 / (b * b + 10000); };
    // Inside its rotateDistance a black hole adds a sideways push of 45 / (distance + 100), so at
    // 0.5 that is 45 / 100.5, about 0.448. The last case is 1 away on screen but about 1.41 away
    // with depth, which is beyond its reach of 1.2.
    const struct {
        const char* name;
        std::vector<Field> fields;
        Vec2 delta;
    } cases[] = {
        {"attractor", {{T::Attraction, {1, 0, 0}, 2, 5, 0}}, {2 * k(1), 0}},
        {"repeller", {{T::Repel, {0, 2, 0}, 1, 5, 0}}, {0, -k(2)}},
        {"black hole outside its swirl", {{T::BlackHole, {3, 0, 0}, 1, 5, 1}}, {k(3), 0}},
        {"black hole swirl", {{T::BlackHole, {0.5f, 0, 0}, 1, 5, 1}}, {k(0.5f), -45 / 100.5f}},
        {"attractor silenced by a black hole",
         {{T::Attraction, {1, 0, 0}, 1, 5, 0}, {T::BlackHole, {-2, 0, 0}, 1, 5, 0.5f}},
         {-k(2), 0}},
        {"attractor silenced by a repeller",
         {{T::Attraction, {1, 0, 0}, 1, 5, 0}, {T::Repel, {0, -1, 0}, 1, 5, 0}},
         {0, k(1)}},
        {"a black hole of force 0 silences nothing",
         {{T::Attraction, {1, 0, 0}, 1, 5, 0}, {T::BlackHole, {-2, 0, 0}, 0, 5, 0.5f}},
         {k(1), 0}},
        {"out of reach", {{T::Attraction, {3, 0, 0}, 1, 2, 0}}, {0, 0}},
        {"reach measured in depth too", {{T::Attraction, {1, 0, 1}, 1, 1.2f, 0}}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list holds Refs, so that entries read as null once their fields are destroyed.
        std::vector<Ref<ParticleEffector>> effectors;
        for (const Field& f : c.fields) {
            GameObject* o = eng->CreateObject("Field");
            o->transform().SetPosition(f.at);
            auto* e = o->AddComponent<ParticleEffector>();
            e->effectorType = f.type;
            e->force = f.force;
            e->distance = f.distance;
            e->rotateDistance = f.rotateDistance;
            effectors.emplace_back(e);
        }
        // This particle stands outside the pool and has no factory to update it, so nothing but
        // the ApplyEffectors call changes its velocity after Activate.
        Particle p;
        p.Activate({0, 0, 0}, Color::white(), 100, {1, 1}, Moving({0.1f, 0}));
        p.ApplyEffectors(effectors);
        EXPECT_NEAR(p.velocity().x - 0.1f, c.delta.x, 1e-5f);
        EXPECT_NEAR(p.velocity().y, c.delta.y, 1e-5f);
        for (auto& e : effectors) Destroy(&e->gameObject());
        // The frame completes the destruction. The call after it has no check of its own: it has
        // to get through a list of dead entries without touching them.
        Frames(1);
        p.ApplyEffectors(effectors);  // destroyed fields read as absent
    }
}

// The particle flies along x and the field lies straight above it, so any upward speed can come
// only from the field.
TEST_F(InvadersParticleTest, FieldsActAfterTheGraceTimeUnlessToldOtherwise) {
    Factory(4);
    GameObject* o = eng->CreateObject("Field");
    o->transform().SetPosition({0, 3, 0});
    auto* e = o->AddComponent<ParticleEffector>();
    e->distance = 10;
    e->force = 0.01f;
    // The factory started before this field existed, so its list has to be rebuilt for the field
    // to count.
    ParticleFactory::UpdateEffectorList();
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        ParticleSettings s = Moving({0.05f, 0});
        s.ignoreInitialEffectorTime = immediate;
        Particle* p = Spark({0, 0}, s);
        // 3 frames are 0.05 s, inside the grace time. The 15 after them bring the total to 0.3 s,
        // past its end.
        Frames(3);
        EXPECT_EQ(p->state().velocity.y > 0, immediate);
        Frames(15);  // past 0.25 s
        EXPECT_GT(p->state().velocity.y, 0);
        ParticleFactory::RemoveAllActiveParticles();
        Frames(1);
    }
}

// The delay of 0.1 s is 6 frames, so the cases test 5 frames and 7 or more. The reach lies between
// 0.45 and 0.6 units. A particle that is gone counts as collected, so nothing else may end it.
TEST_F(InvadersParticleTest, TheShipCollectsOnlyAfterTheDelayAndWithinReach) {
    Factory(4);
    GameObject* ship = eng->CreateObject("Ship");
    ship->tag = Tags::Player;
    ship->transform().SetPosition({1, -2, 0});
    const struct {
        const char* name;
        Vec2 offset;
        bool collectable, shipActive;
        int frames;
        bool collected;
    } cases[] = {
        {"too early", {0, 0}, true, true, 5, false},
        {"after 0.1 s", {0, 0}, true, true, 7, true},
        {"just within reach", {0.45f, 0}, true, true, 8, true},
        {"out of reach", {0.6f, 0}, true, true, 8, false},
        {"not collectable", {0, 0}, false, true, 8, false},
        {"ship gone", {0, 0}, true, false, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ship->SetActive(c.shipActive);
        ParticleSettings s = Moving({0, 0.001f});  // barely moves, but stays in motion
        // At a speed of 0.001 the alpha is only about 0.01. A threshold of 0 keeps the particle
        // from being dropped as too faint, which would look like a collection.
        s.customAlphaThreshold = 0;
        s.canBeCollectedByPlayer = c.collectable;
        Particle* p = Spark(Vec2(ship->transform().position()) + c.offset, s);
        Frames(c.frames);
        EXPECT_EQ(!ParticleFactory::ParticlesRemaining(), c.collected);
        ParticleFactory::RemoveAllActiveParticles();
        Frames(1);
        (void)p;
    }
}

// Wrapping moves the particle to the opposite side and keeps its velocity. Bouncing keeps it on
// its side and reverses just the axis it hit, so (0.1, 0.02) becomes (-0.1, 0.02).
TEST_F(InvadersParticleTest, LeavingTheViewWrapsBouncesOrEnds) {
    // The edges are at x 2.8125 and y 5 either way. A velocity of 0.1 moves a particle about 0.083
    // a frame, so one starting at 2.75 or 4.95 crosses its edge in the first frame.
    AddCamera();  // 5.625 x 10 world units about the origin
    Factory(4);
    const struct {
        const char* name;
        WrapAroundType type;
        Vec2 at, velocity;
        bool alive;
        Vec2 wantSign;  // sign of position after, 0 = unchecked
        Vec2 wantVelocity;
    } cases[] = {
        {"wrap right to left",
         WrapAroundType::WrapAround,
         {2.75f, 0},
         {0.1f, 0},
         true,
         {-1, 0},
         {0.1f, 0}},
        {"wrap left to right",
         WrapAroundType::WrapAround,
         {-2.75f, 1},
         {-0.1f, 0},
         true,
         {1, 0},
         {-0.1f, 0}},
        {"wrap top to bottom",
         WrapAroundType::WrapAround,
         {0, 4.95f},
         {0, 0.1f},
         true,
         {0, -1},
         {0, 0.1f}},
        {"bounce off the right",
         WrapAroundType::Constrain,
         {2.75f, 0},
         {0.1f, 0.02f},
         true,
         {1, 0},
         {-0.1f, 0.02f}},
        {"bounce off the bottom",
         WrapAroundType::Constrain,
         {0, -4.95f},
         {0, -0.1f},
         true,
         {0, -1},
         {0, 0.1f}},
        {"gone", WrapAroundType::None, {2.75f, 0}, {0.1f, 0}, false, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings s = Moving(c.velocity);
        s.wrapAroundType = c.type;
        Particle* p = Spark(c.at, s);
        Frames(3);
        // Stops the test on a mismatch, so that the particle is not read below after it has gone
        // back to the pool.
        ASSERT_EQ(ParticleFactory::ParticlesRemaining(), c.alive);
        if (c.alive) {
            if (c.wantSign.x != 0) {
                EXPECT_EQ(p->position.x > 0, c.wantSign.x > 0) << p->position.x;
            }
            if (c.wantSign.y != 0) {
                EXPECT_EQ(p->position.y > 0, c.wantSign.y > 0) << p->position.y;
            }
            EXPECT_NEAR(p->state().velocity.x, c.wantVelocity.x, 1e-6f);
            EXPECT_NEAR(p->state().velocity.y, c.wantVelocity.y, 1e-6f);
        }
        ParticleFactory::RemoveAllActiveParticles();
        Frames(1);
    }
}

TEST_F(InvadersParticleTest, APausedParticleHoldsStillAndResumes) {
    Factory(4);
    Particle* p = Spark({0, 0}, Moving({0.06f, 0}));
    Frames(1);
    const float x = p->position.x;
    p->Pause();
    Frames(5);
    EXPECT_FLOAT_EQ(p->position.x, x);
    p->Resume();
    Frames(1);
    // Velocity is counted per fiftieth of a second, so a frame at 60 a second moves 0.06 x 50 / 60
    // = 0.05. One frame's worth also shows that the paused frames are not made up for.
    EXPECT_NEAR(p->position.x - x, 0.06f * 50 / 60, 1e-5f);
}

}  // namespace
}  // namespace mugloo_test

}  // namespace invaders_test

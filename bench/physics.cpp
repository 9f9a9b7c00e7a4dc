// Cost of one physics fixed step: 300 dynamic bodies (boxes and circles) piling up in a box,
// falling through 100 trigger zones whose handlers count the contacts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {
// One per zone. main adds the counts up at the end, so they cover every step since the start,
// timed or not.
struct Counter : Component {
    long long enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

// No Rigidbody2D is added here, unlike the falling bodies.
void Wall(Vec2 pos, Vec2 size) {
    auto* o = NewObject("Wall");
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider2D>()->size = size;
}
}  // namespace

int main() {
    Engine eng;
    auto* phys = eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    // With boxes centred on their positions, the floor's top is at y = 0 and the side walls' inner
    // faces are at x = -14.5 and 14.5.
    Wall({0, -1}, {30, 2});
    Wall({-15, 15}, {1, 30});
    Wall({15, 15}, {1, 30});
    std::vector<Counter*> counters;
    for (int i = 0; i < 100; ++i) {
        auto* o = NewObject("Zone");
        // Ten columns by ten rows: i = 37 is column 7, row 3, so x = 7.5 and y = 9. The spacing of
        // 3 by 2.5 keeps the zones apart.
        o->transform().SetPosition({-13.5f + (i % 10) * 3.0f, 1.5f + (i / 10) * 2.5f});
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = {1.5f, 1.0f};
        c->isTrigger = true;
        counters.push_back(o->AddComponent<Counter>());
    }
    for (int i = 0; i < 300; ++i) {
        auto* o = NewObject("Body");
        // Rows of 26, one unit apart, so bodies 0.7 wide start without touching. Twelve rows fill
        // y = 28 to 39, above the highest zones at y = 24.
        o->transform().SetPosition({-13.0f + (i % 26) * 1.0f, 28.0f + (i / 26) * 1.0f});
        if (i % 2)
            o->AddComponent<CircleCollider2D>()->radius = 0.35f;
        else
            o->AddComponent<BoxCollider2D>()->size = {0.7f, 0.7f};
        o->AddComponent<Rigidbody2D>();
    }
    eng.Tick(0.02);

    // Each call moves the simulation on, so the order of the calls below decides which phase is
    // timed. It needs at least one step; 100 samples give indices 50 and 95 after sorting.
    auto measure = [&](int steps) {
        std::vector<double> us;
        for (int i = 0; i < steps; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            phys->FixedStep();
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        std::sort(us.begin(), us.end());
        return std::pair{us[us.size() / 2], us[us.size() * 95 / 100]};
    };
    const auto falling = measure(100);  // falling through the zones
    // Untimed steps between the two phases, so that the landing weighs on neither figure.
    for (int i = 0; i < 300; ++i) phys->FixedStep();
    const auto resting = measure(200);  // settled into a pile
    // Queries sync changed transforms first, so their cost includes a pass over the colliders.
    std::vector<double> q;
    size_t found = 0;
    // The centres cycle through x = -10 to 9 at y = 1, each visited 100 times, and no step runs in
    // between.
    for (int i = 0; i < 2000; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        found += Physics2D::OverlapCircleAll({-10.0f + (i % 20), 1.0f}, 0.5f).size();
        q.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
    }
    std::sort(q.begin(), q.end());
    long long enters = 0, stays = 0;
    for (auto* c : counters) {
        enters += c->enters;
        stays += c->stays;
    }
    std::printf(
        "physics fixed step, 300 bodies + 100 triggers: falling median %.1f us (p95 %.1f), "
        "piled median %.1f us (p95 %.1f); %lld trigger enters, %lld stays\n",
        falling.first, falling.second, resting.first, resting.second, enters, stays);
    std::printf(
        "OverlapCircleAll among 400 colliders: median %.2f us (%zu found in 2000 queries)\n",
        q[q.size() / 2], found);
    return 0;
}

// Cost of one frame of the invaders game with 60 enemies in formation and 200 projectiles in
// flight: the whole game scene (ship, guns, HUD, sparks, the GIF recorder taking its frames)
// simulated and drawn at 540 x 960 and at a phone's 1080 x 1920 on the headless software
// renderer, as `mugloo --headless` runs it.
#include <cstdio>
#include <vector>

#include "BenchSession.h"
#include "BenchTiming.h"
#include "InvadersBench.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/ClassicMovement.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/InvadersScenes.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/Projectile.h"
#include "games/invaders/Round.h"
#include "games/invaders/RoundEnemyImpl.h"

using namespace engine;

namespace {

constexpr int kEnemies = 60, kProjectiles = 200;

// Keeps its projectiles flying: each one that ends its flight or hits is launched again from
// a random point low on the screen.
class BenchLauncher : public Component, public Invaders::ProjectileReturn {
  public:
    void Launch(Invaders::Projectile* p) {
        p->gameObject().SetActive(true);
        p->transform().SetPosition({Random::Range(-2.6f, 2.6f), Random::Range(-4.5f, 0.0f), 0});
        p->Initialise(this, {Random::Range(-0.3f, 0.3f), 1}, 1);
    }
    void PoolProjectile(Invaders::Projectile* p) override { Launch(p); }
};

GameObject* BenchRound() {
    GameObject* root = NewObject("BenchRound");
    root->AddComponent<Invaders::Round>();
    GameObject* formation = NewObject("Formation", &root->transform());
    auto* mv = formation->AddComponent<Invaders::ClassicMovement>();
    mv->moveSpeed = 0.8f;
    mv->yDrop = 0;
    const SpritePtr body = Sprite::Load("invaders/alien_crab.svg", 130, 0, 2);
    const SpritePtr face = Sprite::Load("invaders/alien_face.svg", 100, 0, 2);
    for (int i = 0; i < kEnemies; ++i) {
        GameObject* e = NewObject("Enemy", &formation->transform());
        e->tag = Invaders::Tags::Enemy;
        e->transform().SetLocalPosition(
            {-2.0f + 0.45f * static_cast<float>(i % 10), 4.0f - 0.55f * static_cast<float>(i / 10), 0});
        e->transform().SetLocalScale({0.7f, 0.7f, 1});
        e->AddComponent<SpriteRenderer>()->sprite = body;
        e->AddComponent<BoxCollider2D>()->isTrigger = true;
        auto* h = e->AddComponent<Invaders::EnemyHealth>();
        h->hitPoints = 1000000;  // they take the hits and stay
        h->percentageScaleDownWhenHit = 0;
        e->AddComponent<Invaders::RoundEnemyImpl>();
        GameObject* f = NewObject("Face", &e->transform());
        f->transform().SetLocalScale({0.064f, 0.064f, 1});
        f->AddComponent<SpriteRenderer>()->sprite = face;
    }
    return root;
}

std::vector<double> Run(bool draw, int frames, int w = 540, int h = 960) {
    Engine eng;
    bench::OpenInvadersGame(eng, draw, w, h);
    eng.RegisterTemplate("BenchRound", BenchRound);
    eng.FindObjectOfType<Invaders::GameManager>()->roundPrefabs = {"BenchRound"};
    eng.RunFrames(5 * 60);  // the round's title, the fade-in, the ship's guns start

    auto* launcher = eng.CreateObject("BenchLauncher")->AddComponent<BenchLauncher>();
    for (int i = 0; i < kProjectiles; ++i) {
        GameObject* o = eng.Instantiate(Invaders::kPlayerShotTemplate);
        launcher->Launch(o->GetComponent<Invaders::Projectile>());
    }
    return bench::TimeFrames(eng, frames);
}

// 2,000 live sparks under an attractor and a black hole, topped up as they fade, in the game
// scene between rounds (no enemies, no shots).
std::vector<double> RunParticles(bool draw, int frames, int w = 540, int h = 960) {
    Engine eng;
    bench::OpenInvadersGame(eng, draw, w, h);
    bench::QuietBetweenRounds(eng);
    bench::AddForceField(eng, "Field", Invaders::ParticleEffector::EffectorType::Attraction,
                         {-1.2f, 1, 0});
    bench::AddForceField(eng, "Field", Invaders::ParticleEffector::EffectorType::BlackHole,
                         {1.2f, -1, 0});
    Invaders::ParticleFactory::UpdateEffectorList();
    bench::Sparks sparks(2000, Color::Hex(0xFF7FAE));
    return bench::TimeFrames(eng, frames, [&](int) { sparks.TopUp(); });
}

// The fifth wave with its black hole (spraying, swelling, pulsing, pulling the ship's shots),
// a bomb going off somewhere in the formation every second, and 1,000 sparks kept alive.
std::vector<double> RunBlackHoleRound(bool draw, int frames, int w = 540, int h = 960) {
    Engine eng;
    bench::OpenInvadersGame(eng, draw, w, h);
    auto* gm = eng.FindObjectOfType<Invaders::GameManager>();
    gm->roundPrefabs = {"InvadersRound5"};
    eng.RunFrames(5 * 60);  // the round's title, the fade-in, the ship's guns start
    // The enemies take the blasts and stay, so the wave goes on.
    for (Invaders::EnemyHealth* h : eng.FindObjectsOfType<Invaders::EnemyHealth>()) {
        h->hitPoints = 1000000;
        h->OnEnable();
    }
    // Lives enough for the whole run.
    if (auto* p = gm->player->GetComponent<Invaders::PlayerHealth>())
        for (int i = 0; i < 200; ++i) p->IncrementLives();
    bench::Sparks sparks(1000, Color::Hex(0xC8A8FF));
    return bench::TimeFrames(eng, frames, [&](int f) {
        sparks.TopUp();
        if (f % 60 == 0)
            eng.Instantiate(Invaders::kBombTemplate, {Random::Range(-1.5f, 1.5f), Random::Range(1.0f, 3.0f), 0});
    });
}

void Print(const char* what, const std::vector<double>& ms) { bench::PrintFrameStats(what, 30, ms); }

}  // namespace

int main() {
    bench::HeadlessSession session("invaders");
    const int frames = 600;
    const std::vector<double> sim = Run(false, frames);
    const std::vector<double> full = Run(true, frames);
    std::printf("invaders frame, %d enemies, %d projectiles in flight, %d frames (ms per frame)\n",
                kEnemies, kProjectiles, frames);
    Print("simulation only", sim);
    Print("simulation + drawing 540x960", full);
    Print("simulation + drawing 1080x1920", Run(true, frames, 1080, 1920));
    std::printf("invaders frame, 2000 live particles under two force fields, %d frames (ms per frame)\n",
                frames);
    Print("simulation only", RunParticles(false, frames));
    Print("simulation + drawing 540x960", RunParticles(true, frames));
    Print("simulation + drawing 1080x1920", RunParticles(true, frames, 1080, 1920));
    std::printf("invaders frame, the black hole wave, a bomb a second, 1000 sparks, %d frames (ms per frame)\n",
                frames);
    Print("simulation only", RunBlackHoleRound(false, frames));
    Print("simulation + drawing 540x960", RunBlackHoleRound(true, frames));
    Print("simulation + drawing 1080x1920", RunBlackHoleRound(true, frames, 1080, 1920));
    return 0;
}

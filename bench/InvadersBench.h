#pragma once
// The setting the invaders benches share: the game scene opened as `mugloo --headless` runs
// it, optionally quiet between rounds, force fields for the sparks, and sparks kept alive.
#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/InvadersScenes.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/ParticleSettings.h"

namespace bench {

/// Loads the invaders game scene into `eng`: input, events, physics, sound on the game clock,
/// tweens and, with `draw`, the headless software renderer at `width` x `height`.
inline void OpenInvadersGame(engine::Engine& eng, bool draw, int width, int height) {
    using namespace engine;
    eng.AddSubsystem(std::make_unique<InputSystem>());
    eng.AddSubsystem(std::make_unique<EventSystem>());
    eng.AddSubsystem(std::make_unique<PhysicsSystem>());
    eng.AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Clock::Game));
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    if (draw) eng.AddSubsystem(Renderer::CreateHeadless(width, height));
    Screen::SetSize(width, height);
    Invaders::RegisterScenes(eng);
    eng.LoadScene(Invaders::kGameScene);
    eng.ProcessPendingSceneLoad();
}

/// The game scene between rounds: no rounds to come, and the ship away so nothing collects
/// the sparks.
inline void QuietBetweenRounds(engine::Engine& eng) {
    eng.FindObjectOfType<Invaders::GameManager>()->roundPrefabs.clear();
    eng.RunFrames(2);
    eng.FindObjectOfType<Invaders::GameManager>()->player->SetActive(false);
}

/// A force field of `type` at `at`, as the game's black holes set theirs: reach 4, swirl
/// within 1.5, force 0.01. The sparks see it once ParticleFactory::UpdateEffectorList() runs.
inline Invaders::ParticleEffector* AddForceField(engine::Engine& eng, const char* name,
                                                 Invaders::ParticleEffector::EffectorType type,
                                                 engine::Vec3 at) {
    engine::GameObject* o = eng.CreateObject(name);
    o->transform().SetPosition(at);
    auto* e = o->AddComponent<Invaders::ParticleEffector>();
    e->effectorType = type;
    e->distance = 4;
    e->rotateDistance = 1.5f;
    e->force = 0.01f;
    return e;
}

/// Long, slowly damped sparks of one colour, topped up to a count: each new one at a random
/// point of the screen, flying off in a random direction.
class Sparks {
  public:
    Sparks(std::size_t count, engine::Color colour) : m_count(count), m_colour(colour) {
        m_settings.lengthMultiplier = 40;
        m_settings.velocityDampModifier = 0.99f;
        m_settings.maxLengthClamp = 1.5f;
    }

    /// Makes the sparks alive `count` again.
    void TopUp() {
        using engine::Random;
        for (std::size_t n = Invaders::ParticleFactory::GetLiveParticles().size(); n < m_count;
             ++n) {
            const float a = Random::Range(0.0f, 6.283f);
            m_settings.velocity = {std::cos(a) * 0.05f, std::sin(a) * 0.05f};
            Invaders::ParticleFactory::CreateParticle(
                {Random::Range(-2.5f, 2.5f), Random::Range(-4.5f, 4.5f), 0}, m_colour, 100000,
                {1, 1}, m_settings);
        }
    }

  private:
    std::size_t m_count;
    engine::Color m_colour;
    Invaders::ParticleSettings m_settings;
};

}  // namespace bench

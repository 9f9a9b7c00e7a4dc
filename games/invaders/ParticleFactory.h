#pragma once
// The particle system: creates, moves, fades and draws every particle of the scene in one
// batch, lets force fields act on them, and hands collectable ones to the point display when
// the ship touches them. One per scene; the class-wide calls find or make it.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/render/WorldRenderable.h"
#include "games/invaders/Particle.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class ParticleFactory : public engine::WorldRenderable {
  public:
    /// Distance within which the ship collects a particle, world units.
    static constexpr float COLLECT_DISTANCE = 0.5f;
    /// Alpha at which a particle marked so is removed.
    static constexpr float ALPHA_THRESHOLD = 0.05f;
    /// Speed (units per frame) below which a particle marked so is removed.
    static constexpr float VELOCITY_THRESHOLD = 0.002f;
    /// At most this many particles live at once; more are dropped.
    int maxParticles = 4000;
    /// Streak width in world units.
    float width = 0.05f;
    /// World length of a streak at length 1.
    static constexpr float STREAK_LENGTH = 0.16f;

    ParticleFactory() = default;
    /// One per scene; it is never cloned.
    ParticleFactory(const ParticleFactory&) = delete;

    /// The scene's particle system, found or made.
    static ParticleFactory* Instance();
    /// A new particle, or null when the system is full.
    static Particle* CreateParticle(engine::Vec3 position, engine::Color colour, float duration,
                                    engine::Vec2 initialScale, const ParticleSettings& state);
    /// Whether any particle is alive.
    static bool AnyParticlesRemaining();
    /// The live particles, valid until the next frame.
    static std::vector<Particle*> GetLiveParticles();

    size_t liveCount() const { return m_live.size(); }

    void OnDestroy() override;
    void Update() override;
    void Draw(engine::RenderContext& ctx) override;

  private:
    Particle* Create(engine::Vec3 position, engine::Color colour, float duration,
                     engine::Vec2 initialScale, const ParticleSettings& state);
    void Collect(Particle& p);

    std::vector<std::unique_ptr<Particle>> m_store;
    std::vector<Particle*> m_live;
    std::vector<Particle*> m_free;
    engine::Ref<engine::GameObject> m_player;
};

}  // namespace Invaders

#pragma once
// The particle system of a scene: a fixed pool of particles (the oldest is recycled when it
// is full) that it ages once per frame and draws in one batch; the particles move, fade and
// meet the force fields themselves. Collectable particles reaching the ship become points on
// the point display. One per scene; the class-wide calls find it.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/render/WorldRenderable.h"
#include "games/invaders/Particle.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class ParticleEffector;
class PauseHandler;
class PointPopUpUI;

class ParticleFactory : public engine::WorldRenderable {
  public:
    /// The pool's size; set before the factory wakes (0 or less: no particles at all).
    int maxParticleCount = 4000;
    /// Streak thickness in world units at y scale 1.
    float width = 0.05f;
    /// World length of a streak at x scale 1.
    static constexpr float STREAK_LENGTH = 0.16f;

    ParticleFactory() = default;
    /// One per scene; it is never cloned.
    ParticleFactory(const ParticleFactory&) = delete;

    /// The scene's particle system, looked up when none is known.
    static ParticleFactory* instance();
    /// Takes a pool entry (the oldest live one when full) and starts it; null without a
    /// factory or with an empty pool.
    static Particle* CreateParticle(engine::Vec3 position, engine::Color colour, float duration,
                                    engine::Vec2 initialScale, const ParticleSettings& state);
    /// Whether any live particle has life left.
    static bool ParticlesRemaining();
    /// The live particles with life left, oldest first (a new list).
    static std::vector<Particle*> GetLiveParticles();
    /// Ends every live particle; they are removed at the next frame.
    static void RemoveAllActiveParticles();
    /// Refills the force fields that act on particles with those in the scene now.
    static void UpdateEffectorList();

    /// Live entries of the pool.
    int count() const { return m_Count; }
    int capacity() const { return static_cast<int>(m_Pool.size()); }
    /// Live entry i, 0 the oldest.
    Particle& entry(int i) { return *m_Pool[Index(i)]; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Draw(engine::RenderContext& ctx) override;

  private:
    size_t Index(int i) const { return (static_cast<size_t>(m_Start) + i) % m_Pool.size(); }
    Particle* Create(engine::Vec3 position, engine::Color colour, float duration,
                     engine::Vec2 initialScale, const ParticleSettings& state);
    void FindSceneObjects();
    void Age();

    std::vector<std::unique_ptr<Particle>> m_Pool;
    int m_Start = 0, m_Count = 0;
    std::vector<engine::Ref<ParticleEffector>> m_Effectors;
    engine::Ref<PauseHandler> _pauseStatus;
    engine::Ref<engine::GameObject> m_Player;
    engine::Ref<PointPopUpUI> m_Points;
};

}  // namespace Invaders

#pragma once
// One pooled particle: a coloured streak that drifts, turns along its velocity, slows,
// shrinks and fades, is pushed by force fields and handles leaving the view. Its factory
// owns it, ages it and draws it; the particle moves itself once per frame while updating.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "games/invaders/ParticleSettings.h"

namespace engine {
class Camera;
}

namespace Invaders {

class ParticleEffector;
class PointPopUpUI;

class Particle {
  public:
    static constexpr float NORMAL_SCALE = 2.0f;
    static constexpr float MOVEMENT_THRESHOLD = 1e-9f;
    static constexpr float ALPHA_THRESHOLD = 5e-6f;
    static constexpr float ALPHA_MULTIPLIER = 255;
    /// Seconds after activation before force fields act (unless the settings say otherwise).
    static constexpr float IGNORE_EFFECTOR_TIME = 0.25f;
    /// Seconds a collectable particle must exist before the ship can collect it.
    static constexpr float IGNORE_PLAYER_DISTANCE_TIME = 0.1f;
    /// Distance in the plane within which the ship collects it.
    static constexpr float COLLECT_DISTANCE = 0.5f;
    /// The fade reads the speed in world units per second (velocity x 50): this game's sparks
    /// move a few hundredths of a unit per 1/50 s and would otherwise never show brightly.
    static constexpr float FADE_SPEED_SCALE = 50;
    /// A newly shown particle stays hidden this long (its first position is the spawn point).
    static constexpr float RENDERER_DELAY = 0.01f;

    /// The particle fades / stretches with its speed.
    bool shouldUpdateAlpha = true;
    bool shouldUpdateScale = true;
    /// Life in factory frames.
    float duration = 0;
    /// 1 at creation, falls to 0; removed at 0.
    float percentLife = 0;

    engine::Vec3 position;
    /// About the depth axis, degrees; the streak runs along its x axis.
    float rotation = 0;
    /// Local scale: x is the streak's length, y its thickness.
    engine::Vec2 scale{1, 1};
    /// Renderer colour; its alpha follows the fade.
    engine::Color colour;

    const ParticleSettings& state() const { return _state; }
    ParticleSettings& state() { return _state; }
    void ignoreEffectors(bool value) { _state.ignoreEffectors = value; }
    void canBeCollectedByPlayer(bool value) { _state.canBeCollectedByPlayer = value; }
    /// Stops moving and changing (its life still runs down).
    void Pause() { _shouldUpdate = false; }
    void Resume() { _shouldUpdate = true; }
    bool isUpdating() const { return _shouldUpdate; }
    /// The working velocity (the force fields' result before it is stored).
    const engine::Vec2& velocity() const { return _velocity; }
    /// In the pool's live part and past its show delay.
    bool visible() const { return active && _showTime >= RENDERER_DELAY; }

    // ---- Driven by the factory --------------------------------------------------------------
    /// What a frame of the particle sees of the scene.
    struct Scene {
        const std::vector<engine::Ref<ParticleEffector>>* effectors = nullptr;
        /// The ship, when it can collect.
        const engine::GameObject* player = nullptr;
        PointPopUpUI* points = nullptr;
        const engine::Camera* camera = nullptr;
    };
    /// Takes the settings and starts a new life.
    void Activate(engine::Vec3 at, engine::Color tint, float life, engine::Vec2 initialScale,
                  const ParticleSettings& settings);
    void Deactivate() { active = false; }
    /// One frame of motion, `dt` seconds.
    void Update(float dt, const Scene& scene);
    /// What happens when it is no longer in the camera's view.
    void OnBecameInvisible(const engine::Camera& camera);
    /// Force fields acting on the working velocity.
    void ApplyEffectors(const std::vector<engine::Ref<ParticleEffector>>& effectors);
    /// The fade of a particle with this life left and speed.
    static float AlphaFor(float percentLife, float speed);

    bool active = false;

  private:
    ParticleSettings _state;
    bool _shouldUpdate = false;
    engine::Vec2 _velocity;
    bool _externalVelocityUpdate = false;
    float _alphaThreshold = ALPHA_THRESHOLD, _velocityThreshold = MOVEMENT_THRESHOLD;
    float _ignoreEffectorTime = 0, _ignorePlayerTime = 0;
    float _showTime = 0;
    bool _inView = true;
    friend class ParticleFactory;
};

}  // namespace Invaders

#pragma once
// An enemy's hit points: takes damage from shots and bombs, flashes, shrinks, throws out
// collectable explosion particles, pushes the background grid and, on death, tells everyone
// who listens before it removes the enemy.
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ParticleSettings.h"

namespace engine {
class AudioClip;
class SpriteRenderer;
}  // namespace engine

namespace Invaders {

class AudioPlayer;
class CameraShake;

class EnemyHealth : public engine::Component,
                    public HitListener,
                    public BombListener,
                    public HitDeathInvoker {
  public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;
    /// Hit points at each enabling.
    int hitPoints = 1;
    ClipPtr audioOnDeath;
    /// Played on a hit that does not kill (when set).
    ClipPtr audioOnDamage;
    /// Per point of damage, percent of the current width lost on a survived hit; 0: none.
    float percentageScaleDownWhenHit = 20;
    /// Screen y in pixels below which the enemy is removed silently.
    float destroyWhenBelowY = -40;
    float camShakeMag = 0.1f, camShakeSec = 0.1f;
    /// Base colour of the explosion particles.
    engine::Color particleColour = engine::Color::Hex(0xFF7FAE);
    /// Scales the push given to the background grid.
    float explosiveForceMulti = 1;
    /// When set, called instead of destroying the enemy at death.
    std::function<void()> onDestroyHook;
    int numOfParticlesOnDeath = 20;
    int numOfParticlesOnHit = 10;
    static constexpr float COLOUR_OFFSET = 0.2f;
    /// Multiplier of each shrink step and seconds between steps.
    static constexpr float SHRINK_STEP = 0.91f;
    static constexpr float SHRINK_WAIT = 0.02f;

    // HitListener: a shot hit; counted only while the enemy's sprite is visible.
    void OnHit(int damage) override;
    // BombListener: a bomb's blast; no visibility test, no camera shake.
    engine::Transform& owner() override { return transform(); }
    void ExplosionInRange(int damage) override;
    // HitDeathInvoker.
    Action& onDeath() override { return m_OnDeath; }
    Action& onHit() override { return m_OnHit; }

    /// Immediate death, with a camera shake when asked; an enemy dies once (until it is
    /// enabled again), so later hits and kills in the same frame do nothing.
    void Kill(bool cameraShake);
    void PlayOnDeathAudio();
    int currentHitPoints() const { return m_CurrentHitPoints; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    void Damage(int damage, bool cameraShake);
    void SpawnParticles(int count);
    engine::Routine Shrink(float targetWidth);

    static inline engine::Ref<AudioPlayer> m_Audio;
    static inline engine::Ref<CameraShake> m_CameraShake;
    Action m_OnDeath, m_OnHit;
    int m_CurrentHitPoints = 1;
    ParticleSettings m_CachedState;
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    engine::Color m_ToColour;
    bool m_Dying = false;
};

}  // namespace Invaders

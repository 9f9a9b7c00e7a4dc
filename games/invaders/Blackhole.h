#pragma once
// A black hole: a stationary hazard that carries a force field of the black-hole kind (which
// pulls sparks and shots), sprays a slow spiral of sparks, makes the grid breathe in and out,
// and can be shot down. Hits push the grid, shrink it and throw out a ring of collectable
// sparks; its death shakes the camera, tells its listeners and removes it.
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
class PauseHandler;

class Blackhole : public engine::Component, public HitListener, public HitDeathInvoker {
  public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;
    int hitPoints = 1;
    ClipPtr audioOnDeath, audioOnDamage;
    /// Colour of the sprayed sparks.
    engine::Color particleSpewColour = engine::Color::Hex(0xB48CFF);
    /// Percent of the width lost per point of damage on a survived hit; 0: none.
    float percentageScaleDownWhenHit = 20;
    int numOfParticlesOnDeath = 30;
    int numOfParticlesOnHit = 20;
    /// Spray sparks.
    bool spewParticles = true;
    /// Seconds between sprayed sparks.
    static constexpr float TIME_TO_SPRAY = 0.25f;
    /// The spray turns by this every frame (radians).
    static constexpr float SPRAY_ANGLE_STEP = 2 * engine::Mathf::PI / 50;
    /// Grid pushes of a hit and a death (radius GRID_RADIUS, not scaled).
    static constexpr float GRID_HIT_FORCE = 4, GRID_DEATH_FORCE = 8, GRID_RADIUS = 3;
    /// The breathing pull on the grid: its radius.
    static constexpr float GRID_PULSE_RADIUS = 2.5f;

    // HitListener: a shot; counted only while its sprite is visible, with camera shake.
    void OnHit(int damage) override;
    // HitDeathInvoker.
    Action& onDeath() override { return m_OnDeath; }
    Action& onHit() override { return m_OnHit; }
    /// A bomb's blast: no visibility test, no camera shake.
    void ExplosionInRange(int damage);
    /// Immediate death, with a camera shake when asked.
    void Kill(bool cameraShake);
    void PlayOnDeathAudio();

    int currentHitPoints() const { return m_CurrentHitPoints; }
    float sprayAngleRadians() const { return sprayAngle; }
    /// The implosive force on the grid at a spray angle: positive pulls in, negative pushes.
    static float GridPulseForce(float sprayAngle);
    /// Frozen while the game's pause menu shows.
    bool paused() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    void Damage(int damage, bool cameraShake);
    void SpawnRing(int count);
    void Spray();
    engine::Routine Shrink(float targetWidth);

    static inline engine::Ref<AudioPlayer> m_Audio;
    static inline engine::Ref<CameraShake> m_CameraShake;
    Action m_OnDeath, m_OnHit;
    int m_CurrentHitPoints = 1;
    float sprayAngle = 0;
    float m_CurrentSprayTime = 0;
    ParticleSettings m_CachedState;
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    engine::Ref<PauseHandler> m_Pause;
};

}  // namespace Invaders

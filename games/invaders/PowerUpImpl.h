#pragma once
// The base of every power-up: it lives a short while (not counting paused time), blinks when
// its time is nearly up, and when the ship takes it applies its effect, bursts into
// collectable sparks, shows its message and goes.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/PowerUpParticleExplosion.h"

namespace engine {
class SpriteRenderer;
}

namespace Invaders {

class PauseHandler;
class PointPopUpUI;

class PowerUpImpl : public engine::Component, public PowerUp {
  public:
    /// Seconds until it goes, not counting paused time.
    float maxTimeAlive = 2.0f;
    /// Age at which it starts to blink.
    float flashTime = 1.5f;
    /// Seconds between blinks; shrinks by 2 % at every blink.
    float timeBetweenFlashes = 0.07f;
    /// Not used by the effects.
    engine::Color particleColour = engine::Color::white();
    int numOfParticlesToSpawn = 10;

    /// The effect, the burst, the message, and the power-up goes.
    void Perform(engine::Transform& player) override;
    /// A rising message at the power-up's position.
    void ShowMessage(const std::string& msg);
    float age() const { return m_CurrentTimeAlive; }

    void Awake() override;
    void Start() override;
    void Update() override;

  protected:
    /// The power-up's own effect on the ship.
    virtual void Apply(engine::Transform& player) = 0;
    /// Its message ("BONUS SCORE", ...).
    virtual const char* Message() const = 0;
    static bool Paused();
    static bool NotPaused();

  private:
    engine::Routine Flash();

    static inline std::unique_ptr<PowerUpParticleExplosion> PARTICLE_EXPLOSION;
    static inline engine::Ref<PointPopUpUI> POINTS_FACTORY;
    static inline engine::Ref<PauseHandler> PAUSE_HANDLER;
    float m_CurrentTimeAlive = 0;
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    bool m_FlashingRunning = false;
};

/// The pause handler of the scene (on the "UI" object, or anywhere), or null.
PauseHandler* FindPauseHandler();
/// The ship's main gun: its first direct child tagged "ShootModules", that one's first direct
/// child tagged "MainShootModule", and the PlayerShoot there; null when missing.
class PlayerShoot* FindMainGun(engine::Transform& player);

}  // namespace Invaders

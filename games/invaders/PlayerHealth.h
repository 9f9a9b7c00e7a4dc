#pragma once
// The ship's lives: touching an enemy or a black hole, or an enemy shot, costs one. The ship
// explodes, the enemies freeze, and after a delay it blinks back in; the last life ends the
// game.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"

namespace engine {
class AudioClip;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace Invaders {

class AudioPlayer;
class BGMAudioPlayer;
class GameManager;
class PlayerItemUI;
class PlayerShootController;

class PlayerHealth : public engine::Component, public HitListener {
  public:
    /// The ship's visible parts, hidden while dead.
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    int initialLives = 3;
    /// Raised when a life is lost, after the explosion.
    Action OnDeath;
    /// Raised when the respawn begins, before the ship is moved back.
    Action OnPlayerDeathPreSpawn;
    /// Raised when the respawn has finished.
    Action OnSpawn;
    std::shared_ptr<const engine::AudioClip> audioOnPlayerDeath;
    float secondsToRespawn = 2.0f;
    static constexpr int NUM_OF_PARTICLES_ON_DEATH = 40;
    /// Where the ship comes back.
    static constexpr engine::Vec3 SPAWN_POSITION{0, -3, 0};

    /// An enemy shot hit the ship (the damage does not matter: a life is lost).
    void OnHit(int damage) override;
    /// One more life (the shop).
    void IncrementLives();
    int currentLives() const { return m_CurrentLives; }
    /// Between the explosion and the end of the respawn the ship cannot be hit.
    bool dead() const { return m_Dead; }

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void LostLife();
    void ShowSpares(int count);
    engine::Routine ResetAfterSeconds(float seconds);
    void SpawnExplosion(engine::Vec3 position);

    int m_CurrentLives = 3;
    engine::Ref<GameManager> m_GameManager;
    engine::Ref<PlayerItemUI> m_PlayerLivesUI;
    engine::Ref<PlayerShootController> m_ShootController;
    engine::Ref<AudioPlayer> m_AudioPlayer;
    engine::Ref<BGMAudioPlayer> m_AudioControls;
    engine::Ref<engine::Collider2D> m_Collider;
    bool m_Dead = false;
};

}  // namespace Invaders

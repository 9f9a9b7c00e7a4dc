#pragma once
// The shared frame of a boss part: a separate enemy with its own health that fades in with
// the rest of its boss, waits invulnerable for its turn, blinks a warning and then attacks.
// Each part that dies activates the next one of its chain. A variant gives the attack.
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

class PlayerHealth;

class BossPartImpl : public engine::Component, public BossPart, public EnemyMove {
  public:
    /// The part activated when this one dies; none for the last part.
    engine::Ref<BossPartImpl> next;
    /// This part activates itself once the fade-in is over.
    bool isFirst = false;
    /// Played when the warning blink starts (none: silent).
    std::shared_ptr<const engine::AudioClip> audioOnWarning;
    /// Seconds between the call of Activate() and the warning blink.
    static constexpr float ACTIVATION_DELAY = 0.6f;
    /// Seconds per blink toggle, and what each toggle takes off the blink's countdown of 1.
    static constexpr float BLINK_STEP = 0.09f;

    // EnemyMove. Begin starts the fade-in. Pause stops the attack; Resume restarts it only
    // once the part has been activated. A part paused when its activation ends stays still
    // until it is resumed, so nothing attacks behind the pause menu.
    void Begin() override;
    void Pause() final;
    void Resume() final;
    // BossPart: starts the activation routine (the wait, the warning blink, the attack).
    void Activate() override;

    bool hasBeenActivated() const { return m_HasBeenActivated; }
    /// True between the player's death and respawn.
    bool waitingForPlayerToSpawn() const { return m_WaitingForPlayerToSpawn; }
    bool paused() const { return m_Paused; }
    /// The activation routine is running (waiting or blinking).
    bool activating() const { return m_Activation.running(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// The variant's start of attack, once the part is visible and hittable.
    virtual void DoActivation() = 0;
    /// The variant stops its motion or shooting.
    virtual void PauseAttack() = 0;
    /// The variant restarts them (only called once activated).
    virtual void ResumeAttack() = 0;

    bool m_HasBeenActivated = false;

  private:
    engine::Routine ActivationRoutine();
    void OnPartDeath();
    void OnPartHit();
    void OnPlayerDeath() { m_WaitingForPlayerToSpawn = true; }
    void OnPlayerSpawn() { m_WaitingForPlayerToSpawn = false; }
    void SetCollidersEnabled(bool on);

    /// The player's health, shared by all parts; found again once its scene has gone.
    static inline engine::Ref<PlayerHealth> PLAYER_HEALTH;
    HitDeathInvoker* m_Health = nullptr;
    engine::Ref<engine::Component> m_HealthOwner;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    float m_StartTime = 0;
    std::vector<engine::Ref<engine::Collider2D>> m_Colliders;
    bool m_WaitingForPlayerToSpawn = false;
    bool m_Paused = false;
    engine::Coroutine m_Activation;
    engine::ScopedConnection m_DeathSub, m_HitSub, m_PlayerDeathSub, m_PlayerSpawnSub;
};

}  // namespace Invaders

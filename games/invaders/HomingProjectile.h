#pragma once
// An enemy missile that flies on, turns towards the ship after a delay, and bursts into a
// small spray of particles when its time is up.
#include "engine/Object.h"
#include "games/invaders/Projectile.h"

namespace engine {
class Transform;
}

namespace Invaders {

class HomingProjectile : public Projectile {
  public:
    /// Turn rate factor (per second) towards the ship.
    float turnSpeed = 20;
    /// Seconds of straight flight before it starts turning.
    float delayToTurn = 0.8f;
    int numOfParticlesToSpawnWhenTimeUp = 10;

    /// Bursts and returns to the pool (nothing calls it in play).
    void RemoveFromGame();

    void Awake() override;
    void Update() override;

  private:
    void Explode();

    // The ship, found by the first missile created.
    static inline engine::Ref<engine::GameObject> PLAYER;
    float m_CurrentExecutionTime = 0;
};

}  // namespace Invaders

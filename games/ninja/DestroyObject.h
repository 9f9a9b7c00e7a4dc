#pragma once
// The time coin: lives `destroyTime` seconds; the ninja picking it up adds 2 s to the clock,
// and the coin flies to the top of the view and goes. Every coin goes at the game over.
#include "engine/Component.h"
#include "engine/Event.h"
#include "games/ninja/GameState.h"

namespace ninja {

class DestroyObject : public engine::Component {
  public:
    /// Seconds the clock gains from one coin.
    static constexpr int kTimeBonus = 2;
    /// Seconds of the flight to the top of the view after a pick-up.
    static constexpr float kFlySeconds = 0.4f;

    /// Life time in seconds.
    float destroyTime = 1;

    DestroyObject();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Destroys the coin.
    void Disappear();

  private:
    void OnGameStateChanged(GameState now, GameState old);
    engine::ScopedConnection m_state;
    bool m_taken = false;
};

}  // namespace ninja

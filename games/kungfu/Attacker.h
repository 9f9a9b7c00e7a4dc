#pragma once
// An attacker: walks towards the VIP, stands while it touches her, and is knocked back and
// damaged on every physics step in which it touches a fighter that faces it.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/kungfu/Move.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace kungfu {

class Health;
class MainGame;
class Player;

class Attacker : public engine::Component {
  public:
    /// Knock-back speed limit in units per second, and its length in seconds.
    static constexpr float kPushSpeed = 7;
    static constexpr float kPushSeconds = 0.1f;
    /// Damage of one push.
    static constexpr float kPushDamage = 20;

    /// The way it walks.
    MOVE side = MOVE::RIGHT;
    /// Knock-back target distance per frame.
    float pushMult = 1;
    /// Walking speed, units per second.
    float _walkSpeed = 1.2f;
    /// Soul value left on defeat.
    int SoulPoint = 1;
    /// Mean seconds between appearances at one spawn point.
    float seenEverySeconds = 5;

    engine::Vec3 _moveDir{1, 0, 0};
    /// End of the current knock-back (time since scene load).
    float _moveEndTime = 0;
    float _maxHitPoint = 0;
    bool _IsMoving = true;
    bool _IsCapturing = false;
    engine::Ref<engine::GameObject> _her;
    engine::Ref<Player> _player;
    engine::Ref<MainGame> _mainGame;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::SpriteRenderer> _healthBar;
    engine::Ref<Health> _health;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    /// Knocked back away from `pusher` and damaged.
    void TriggerPush(engine::GameObject* pusher);
    /// Flashes the body red and back.
    void TintAttacked();

  private:
    void Touching(engine::Collider2D& other);
    bool Ended() const;
};

}  // namespace kungfu

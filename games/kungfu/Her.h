#pragma once
// The VIP: walks right while the fighter is ahead of her, stops and starts the warning while
// an attacker touches her, and lets the warning go on a frame with no attacker close.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

namespace kungfu {

class MainGame;
class WarningHUD;

class Her : public engine::Component {
  public:
    /// How far ahead (x) the fighter must be before she walks.
    static constexpr float kFollowGap = 0.5f;
    /// Squared distance (x and y) within which an attacker counts as at the VIP.
    static constexpr float kCaptureSqrDistance = 0.1f;

    /// Walking speed in units per second.
    float walkSpeed = 1.3f;

    float _originalWalkSpeed = 0;
    engine::Ref<engine::GameObject> _playerObject;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<WarningHUD> _warningHUD;
    engine::Ref<MainGame> _mainGame;
    engine::Ref<engine::GameObject> _attackers;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

  private:
    void Touched(engine::Collider2D& other);
};

}  // namespace kungfu

#pragma once
// The ninja: stands until the first tap, then runs right at `speed`. A press on the left half
// of the screen (or Space / Up) jumps, once more in the air; one on the right half (or Right /
// X) slashes straight ahead while on the ground. Running into an enemy or falling onto the
// death plane kills it. Its object carries a Rigidbody2D, its collider and an Animator with
// the states "Ninja_run", "Ninja_jump", "Ninja_slash" and "Ninja_die".
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/ninja/GameState.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace ninja {

class CameraController;

class PlayerController : public engine::Component {
  public:
    /// Radius of the ground test circle at groundedPos, world units.
    static constexpr float kGroundRadius = 0.15f;

    /// Raised when the ninja dies (also on a time-out).
    static engine::Event<> PlayerDied;
    /// Raised on the first tap of a run.
    static engine::Event<> PlayerStarted;
    /// Raised after PlayerDied when the time ran out.
    static engine::Event<> PlayerGameTimeOut;

    // Set by the scene.
    /// Length of the slash ray, world units.
    float attackRange = 2;
    /// Running speed, units per second.
    float speed = 10;
    /// Cap of the whole velocity once its horizontal part exceeds it.
    float maxSpeed = 14;
    /// Cap of the whole velocity once its vertical part exceeds it; a jump sets the vertical
    /// velocity to maxSpeedJump + 30, cut back at the next physics step.
    float maxSpeedJump = 17;
    /// Layers that count as ground.
    int groundLayer = 0;
    /// The point under the feet for the ground test.
    engine::Ref<engine::GameObject> groundedPos;
    /// While the pointer is over this object (the character-select button), presses are not
    /// the game's; may be absent.
    engine::Ref<engine::GameObject> characterSelectBtnMOD;

    // Run-time state.
    bool isTutorialMode = false;
    bool isStart = false;
    bool isGrounded = false;
    bool canDoubleJump = false;
    bool isLose = false;
    bool isWrongKill = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    void Jump();
    void Attack();
    void Die();
    /// A teammate was slashed: dies without the die animation.
    void WrongKill();
    /// A teammate was touched.
    void HitBaby();
    /// The clock ran out.
    void TimeOver();
    /// Acts on a press of this frame: jump on the left half, slash on the right half.
    void CheckMovement();

    engine::Rigidbody2D* body() const { return m_body.get(); }

  private:
    /// Which half this frame's press is on: -1 left (jump), 1 right (slash), 0 none.
    int PressThisFrame() const;
    void OnGameStateChanged(GameState now, GameState old);
    void Shake();

    engine::Ref<engine::Rigidbody2D> m_body;
    engine::Ref<engine::Animator> m_anim;
    engine::ScopedConnection m_stateSub, m_killSub, m_hitSub;
};

}  // namespace ninja

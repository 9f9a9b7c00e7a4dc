/*
 * Drives the ninja from input to death. Update tests the ground, reads presses and sets the
 * running speed, while FixedUpdate limits the velocity and picks the animation from isLose and
 * isGrounded. The first press while playing ends the waiting phase and raises PlayerStarted.
 * Collisions, teammate events and the time-out all set isLose, which stops running and input, and
 * raise PlayerDied for listeners.
 */
#include "games/ninja/PlayerController.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "games/ninja/CameraController.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/ObstacleController.h"
#include "games/ninja/SoundManagerNinja.h"

namespace ninja {

using engine::Input;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

engine::Event<> PlayerController::PlayerDied;
engine::Event<> PlayerController::PlayerStarted;
engine::Event<> PlayerController::PlayerGameTimeOut;

namespace {
SoundManagerNinja* NinjaSounds() {
    return SoundManagerNinja::Instance();
}
}  // namespace

void PlayerController::Awake() {
    m_body = GetComponent<engine::Rigidbody2D>();
}

void PlayerController::Start() {
    isTutorialMode = true;
    m_anim = GetComponent<engine::Animator>();
    if (!m_anim) m_anim = GetComponentInChildren<engine::Animator>();
    // The game may have entered Playing before this object subscribed, and that change would be
    // missed, so the state is also read here.
    if (GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance())
        if (gm->GameState() == GameState::Playing) isStart = true;
}

void PlayerController::OnEnable() {
    m_stateSub = GameManagerNinjaRun::GameStateChanged.Subscribe(
        this, &PlayerController::OnGameStateChanged);
    m_killSub = ObstacleController::KillYourTeam.Subscribe(this, &PlayerController::WrongKill);
    m_hitSub = ObstacleController::HitYourTeam.Subscribe(this, &PlayerController::HitBaby);
}

void PlayerController::OnDisable() {
    m_stateSub.Disconnect();
    m_killSub.Disconnect();
    m_hitSub.Disconnect();
}

void PlayerController::OnGameStateChanged(GameState now, GameState /*old*/) {
    if (now == GameState::Playing) isStart = true;
}

// Gives the same answer throughout a frame, which lets Update test for a press and CheckMovement
// read it again. Keys come before the pointer, and jump before slash when both go down together.
int PlayerController::PressThisFrame() const {
    // The desktop's keys: Space or Up jump, Right or X slash.
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::UpArrow)) return -1;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::X)) return 1;
    if (!Input::GetMouseButtonDown(0)) return 0;
    const Vec3 screen = Input::mousePosition();
    // A press on a button (mute, menu) belongs to the button.
    if (engine::EventSystem::IsPointerOverUI({screen.x, screen.y})) return 0;
    engine::Camera* cam = engine::Camera::main();
    const float vx = cam ? cam->ScreenToViewportPoint(screen).x : 0.0f;
    return vx <= 0.5f ? -1 : 1;
}

void PlayerController::Update() {
    if (characterSelectBtnMOD && characterSelectBtnMOD->activeInHierarchy()) {
        const Vec3 m = Input::mousePosition();
        // Skips the rest of this frame's update, so isGrounded and the velocity are not refreshed
        // here.
        if (engine::EventSystem::IsPointerOverUI({m.x, m.y})) return;
    }
    isGrounded =
        groundedPos && engine::Physics2D::OverlapCircle(groundedPos->transform().position(),
                                                        kGroundRadius, groundLayer) != nullptr;
    if (!isStart) return;
    if (isTutorialMode) {
        GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance();
        if (gm && gm->GameState() == GameState::Playing && PressThisFrame() != 0) {
            isTutorialMode = false;
            PlayerStarted.Invoke();
            // The starting press also acts, so the first tap can already jump or slash; the
            // running speed is applied from the next frame.
            CheckMovement();
        }
        return;
    }
    if (!m_body) return;
    Vec2 v = m_body->velocity();
    if (isLose) {
        // Only the sideways speed is cleared, so a ninja that loses in mid-air still falls.
        v.x = 0;
    } else {
        CheckMovement();
        // Read again because Jump may have changed the vertical velocity; writing back the copy
        // taken above would undo the jump.
        v = m_body->velocity();
        v.x = speed;
    }
    m_body->SetVelocity(v);
}

void PlayerController::CheckMovement() {
    const int side = PressThisFrame();
    if (side == 0) return;
    if (side < 0) {
        Jump();
    } else if (isGrounded) {
        Attack();
        if (SoundManagerNinja* s = NinjaSounds()) s->PlaySoundRoutine(s->slash);
    }
}

// A ground jump grants one air jump, which uses it up. Landing does not clear an unused one, so it
// can still be spent after running off an edge.
void PlayerController::Jump() {
    if (!m_body) return;
    if (isGrounded) {
        if (SoundManagerNinja* s = NinjaSounds()) s->PlaySound(s->jump);
        // With the defaults this sets y to 47. At x 10 the next FixedUpdate scales (10, 47) to
        // about (3.5, 16.6), and Update then puts x back to 10.
        m_body->SetVelocity({m_body->velocity().x, maxSpeedJump + 30});
        canDoubleJump = true;
        if (m_anim) m_anim->Play("Ninja_jump");
    } else if (canDoubleJump) {
        if (SoundManagerNinja* s = NinjaSounds()) s->PlaySound(s->jump);
        if (m_anim) m_anim->Play("Ninja_jump", 0);
        m_body->SetVelocity({m_body->velocity().x, maxSpeedJump + 30});
        canDoubleJump = false;
    }
}

void PlayerController::Attack() {
    if (m_anim) m_anim->Play("Ninja_slash");
    const Vec3 p = transform().position();
    const int enemyMask = engine::LayerMask::GetMask({"Enemy"});
    // Enemies and teammates share this layer and tag, so a slash can reach either; the obstacle's
    // TakeDamage decides between a point and a loss.
    engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({p.x, p.y}, {1, 0}, attackRange, enemyMask);
    if (hit && hit.collider->gameObject().CompareTag("Enemy"))
        hit.collider->gameObject().SendMessage("TakeDamage");
}

void PlayerController::FixedUpdate() {
    if (m_body) {
        Vec2 v = m_body->velocity();
        if (v.x > maxSpeed) v = v.normalized() * maxSpeed;
        if (v.y > maxSpeedJump) v = v.normalized() * maxSpeedJump;
        m_body->SetVelocity(v);
    }
    if (!m_anim) return;
    if (isLose) {
        // The state test keeps the clip from restarting at each physics step. After a wrong kill
        // the current clip is left alone.
        if (!isWrongKill && !m_anim->IsInState("Ninja_die")) m_anim->Play("Ninja_die");
    } else if (isGrounded) {
        if (m_anim->IsInState("Ninja_slash") || m_anim->IsInState("Ninja_jump")) {
            // One-off clips hold at 1 once played through.
            if (m_anim->normalizedTime() >= 1) m_anim->Play("Ninja_run");
        } else if (!m_anim->IsInState("Ninja_run")) {
            m_anim->Play("Ninja_run");
        }
    }
}

void PlayerController::Shake() {
    if (engine::Camera* cam = engine::Camera::main())
        if (auto* cc = cam->gameObject().GetComponent<CameraController>()) cc->ShakeCamera();
}

void PlayerController::OnCollisionEnter2D(engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject.get();
    if (!other) return;
    GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance();
    const bool playing = gm && gm->GameState() == GameState::Playing;
    if (other->CompareTag("Enemy")) {
        // Tested before Die sets isLose, so a contact after the loss does not shake the camera
        // again.
        if (!isLose) Shake();
        if (playing) Die();
    } else if (other->CompareTag("DeathPlane") && playing) {
        if (!isLose) Shake();
        Die();
    }
}

void PlayerController::Die() {
    // Set before the event goes out, so listeners already see the loss.
    isLose = true;
    if (SoundManagerNinja* s = NinjaSounds()) s->PlaySoundRoutine(s->hit);
    PlayerDied.Invoke();
}

void PlayerController::WrongKill() {
    isWrongKill = true;
    Die();
}

void PlayerController::HitBaby() {
    if (SoundManagerNinja* s = NinjaSounds()) s->PlaySound(s->hit);
    Die();
}

// Does not go through Die, so no hit sound plays. Listeners of PlayerGameTimeOut can rely on
// PlayerDied having been raised first.
void PlayerController::TimeOver() {
    isLose = true;
    PlayerDied.Invoke();
    PlayerGameTimeOut.Invoke();
}

}  // namespace ninja

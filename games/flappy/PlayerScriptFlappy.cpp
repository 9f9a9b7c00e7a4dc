#include "games/flappy/PlayerScriptFlappy.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/flappy/GameManagerFlappy.h"

namespace flappy {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

PlayerScriptFlappy::PlayerScriptFlappy() {
    ExposeOperation("BackToMain", &PlayerScriptFlappy::BackToMain);
    ExposeOperation("Jump", &PlayerScriptFlappy::Jump);
}

void PlayerScriptFlappy::Start() {
    rigidBody = GetComponent<engine::Rigidbody2D>();
    m_audio = GetComponent<engine::AudioSource>();
}

bool PlayerScriptFlappy::FlapRequested() const {
    // Space is the desktop's flap key; it points at nothing, so no collider can be in the way.
    if (Input::GetKeyDown(engine::KeyCode::Space)) return true;
    if (!Input::GetMouseButtonDown(0)) return false;
    const Vec3 screen = Input::mousePosition();
    engine::Camera* cam = engine::Camera::main();
    const Vec2 world =
        cam ? Vec2(cam->ScreenToWorldPoint({screen.x, screen.y, 0})) : Vec2{screen.x, screen.y};
    // Presses on buttons and other colliders (the mute button, a pipe) are not flaps.
    return !engine::Physics2D::AnyColliderAt(world);
}

void PlayerScriptFlappy::Update() {
    if (!dead && FlapRequested()) Jump();

    const bool rising = rigidBody && rigidBody->velocity().y > 0;
    if (Burner1) Burner1->SetActive(rising);
    if (Burner2) Burner2->SetActive(rising);
    birdRotation.z += rising ? kTiltStep * RotateUpSpeed : -kTiltStep * RotateDownSpeed;
    birdRotation.z = engine::Mathf::Clamp(birdRotation.z, kMinTilt, kMaxTilt);
    if (PlayerObject) PlayerObject->transform().SetLocalEulerAngles(birdRotation);
}

void PlayerScriptFlappy::Jump() {
    if (m_audio && auClip[0]) m_audio->PlayOneShot(auClip[0]);
    if (!rigidBody) return;
    rigidBody->SetVelocity({0, 0});
    rigidBody->AddForce({0, kFlapForce});
}

void PlayerScriptFlappy::OnTriggerEnter2D(engine::Collider2D& other) {
    if (dead) return;
    engine::GameObject& hit = other.gameObject();
    // A trigger already taken this frame (another of the flyer's colliders touched it in the
    // same step) has gone as far as the game is concerned.
    if (hit.destroyRequested()) return;
    if (hit.CompareTag("Score")) {
        if (gmf) gmf->SetScore(gmf->Score() + 1);
        engine::Destroy(&hit);
        if (m_audio && auClip[2]) m_audio->PlayOneShot(auClip[2]);
    } else if (hit.CompareTag("Finish")) {
        Crash();
    }
}

void PlayerScriptFlappy::Crash() {
    if (animator) animator->SetBool("GameOver", true);
    dead = true;
    if (m_audio && auClip[1]) m_audio->PlayOneShot(auClip[1]);
    if (rigidBody) rigidBody->AddForce(kCrashForce);
    if (gmf) gmf->GameOver();
}

void PlayerScriptFlappy::BackToMain() {
    engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace flappy

/*
 * Steers the chef by tilt and handles what falls onto it. Start measures the screen edge, the
 * collider's half width and the dish height, and the later callbacks work from these values.
 * Update pushes the body with forces, LateUpdate then holds the position within the allowed strip,
 * and a trigger contact leads to CatchFood or CatchHazard by tag. A hazard sets gameOver, after
 * which Update ignores the tilt and applies a steady push to the right.
 */
#include "games/chef/PlayerScript.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/chef/AudioManagerChef.h"
#include "games/chef/GameManager.h"
#include "games/chef/ObjectMove.h"
#include "games/chef/SpriteBurst.h"

namespace chef {

using engine::Vec2;
using engine::Vec3;

PlayerScript::PlayerScript() {
    // Registered under this name so that the Invoke in CatchHazard can find it; the two strings
    // must match.
    ExposeOperation("PlaySmoke", &PlayerScript::PlaySmoke);
}

void PlayerScript::Start() {
    m_body = GetComponent<engine::Rigidbody2D>();
    m_sound = GetComponent<engine::AudioSource>();
    // Used when there is no main camera: half extents of a view 10 units high at 9:16, so 5 * 9 /
    // 16 = 2.8125 across.
    screenBounds = {5.0f * 9.0f / 16.0f, 5.0f};
    if (engine::Camera* cam = engine::Camera::main()) {
        const Vec3 corner =
            cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()),
                                     static_cast<float>(engine::Screen::height()), 0});
        screenBounds = {corner.x - cam->transform().position().x,
                        corner.y - cam->transform().position().y};
    }
    const Vec3 pos = transform().position();
    originalYPos = pos.y;
    float colliderCentre = pos.y;
    if (auto* box = GetComponent<engine::BoxCollider2D>()) {
        const Vec3 scale = transform().lossyScale();
        playerWidth = box->size.x * scale.x / 2;
        colliderCentre = pos.y + box->offset.y * scale.y;
    }
    dishPos = colliderCentre + kDishAboveCollider;
}

void PlayerScript::Update() {
    if (!m_body) return;
    if (gameOver) {
        m_body->AddForce({kKnockForce, 0});
        return;
    }
    const float tilt = engine::Input::acceleration().x;
    const float x = transform().position().x;
    // Force is applied unless the tilt leads further into an edge already reached. With bounds of
    // 2.8 and a half width of 0.4, a tilt to the right at x = 2.4 stops the body, while a tilt to
    // the left still moves it.
    if ((tilt > 0 && x < screenBounds.x - playerWidth) ||
        (tilt <= 0 && x > playerWidth - screenBounds.x)) {
        m_body->AddForce({tilt * kTiltForce, 0});
    } else {
        m_body->SetVelocity({0, 0});
        m_body->SetAngularVelocity(0);
    }
    if (!m_sound) return;
    if (std::fabs(m_body->velocity().x) < kStillSpeed) {
        m_sound->Stop();
    } else if (!m_sound->isPlaying()) {
        m_sound->Play();
    }
}

void PlayerScript::LateUpdate() {
    const Vec3 p = transform().position();
    const float limit = screenBounds.x - playerWidth;
    transform().SetPosition({std::clamp(p.x, -limit, limit), originalYPos, p.z});
}

void PlayerScript::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!gm || gm->gameOver) return;
    engine::GameObject& item = other.gameObject();
    if (item.destroyRequested()) return;
    if (item.CompareTag("Food")) {
        CatchFood(item);
    } else if (item.CompareTag("Finish")) {
        CatchHazard(item);
    }
}

void PlayerScript::CatchFood(engine::GameObject& item) {
    auto* move = item.GetComponent<ObjectMove>();
    // Already on the dish: a contact that began again (re-enabled collider) is not a catch.
    if (move && move->stopMove) return;
    gm->SetScore(gm->score + 1);
    if (audioManagerChef) audioManagerChef->PlayCatchClip();
    if (BodyAnimator) BodyAnimator->SetTrigger("catchFood");
    if (StarParticle) StarParticle->Play();
    if (move) move->stopMove = true;
    if (auto* anim = item.GetComponent<engine::Animator>()) anim->SetEnabled(false);
    // With its colliders off, the item starts no further contacts while it rides on the dish.
    for (auto* c : item.GetComponents<engine::Collider2D>()) c->SetEnabled(false);
    item.transform().SetParent(&transform());
    // Set in world coordinates after parenting: the item snaps to the chef's centre at dish height
    // and then moves along with it.
    item.transform().SetPosition({transform().position().x, dishPos, 0});
}

void PlayerScript::CatchHazard(engine::GameObject& item) {
    gameOver = true;
    gm->GameOver(false);
    engine::Destroy(&item);
    if (m_sound) m_sound->Stop();
    if (BoomParticle) BoomParticle->Play();
    if (audioManagerChef) audioManagerChef->PlayEndClip();
    if (BodyAnimator) BodyAnimator->SetTrigger("gameover");
    if (PlayerAnimator) PlayerAnimator->SetTrigger("gameover");
    Invoke("PlaySmoke", kSmokeDelay);
}

void PlayerScript::PlaySmoke() {
    if (SmokeParticle) SmokeParticle->Play();
}

}  // namespace chef

/*
 * Handles a coin's end, whether by timeout, game over or pick-up. Start schedules Disappear, and a
 * change to GameOver calls it directly. A pick-up adds time to the clock, plays the sound and
 * replaces the plain removal with a flight across the view.
 */
#include "games/ninja/DestroyObject.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/SoundManagerNinja.h"

namespace ninja {

using engine::Vec3;

DestroyObject::DestroyObject() {
    // Invoke in Start looks the operation up by this name, so the two strings must match.
    ExposeOperation("Disappear", &DestroyObject::Disappear);
}

void DestroyObject::Start() {
    Invoke("Disappear", destroyTime);
}

void DestroyObject::OnEnable() {
    m_state =
        GameManagerNinjaRun::GameStateChanged.Subscribe(this, &DestroyObject::OnGameStateChanged);
}

void DestroyObject::OnDisable() {
    // The event is static and outlives the coin, so the subscription must end with it.
    m_state.Disconnect();
}

void DestroyObject::OnGameStateChanged(GameState now, GameState /*old*/) {
    if (now == GameState::GameOver) Disappear();
}

void DestroyObject::Disappear() {
    engine::Destroy(&gameObject());
}

void DestroyObject::OnTriggerEnter2D(engine::Collider2D& other) {
    // The flight to the clock passes the ninja again: one pick-up per coin.
    if (m_taken || !other.gameObject().CompareTag("Player")) return;
    m_taken = true;
    if (GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance()) gm->AddTime(kTimeBonus);
    if (SoundManagerNinja* s = SoundManagerNinja::Instance()) s->PlaySound(s->coin);
    engine::Camera* cam = engine::Camera::main();
    // Without a camera there is no flight goal, so the coin goes at once; the time has already
    // been added.
    if (!cam) {
        Disappear();
        return;
    }
    const Vec3 here = transform().position();
    const float depth = here.z - cam->transform().position().z;
    engine::Debug::Log("distance is " + std::to_string(depth));
    const Vec3 p = cam->ViewportToWorldPoint({0.5f, 0, 1});
    // The view's bottom edge is mirrored about y = 0: p.y = -5 gives 4.75, near the top.
    engine::Tween::Move(&gameObject(), {p.x + 1.2f, -0.25f - p.y, 1}, kFlySeconds);
    engine::Destroy(&gameObject(), kFlySeconds);
}

}  // namespace ninja

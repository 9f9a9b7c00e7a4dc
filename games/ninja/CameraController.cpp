/*
 * Moves the camera after the player in capped steps and adds a random shake on request. Update
 * works while the game is Playing and a player was found in Start. Shake runs as a coroutine
 * beside it and places the camera around the point where the shake began.
 */
#include "games/ninja/CameraController.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/PlayerController.h"

namespace ninja {

using engine::Vec3;

void CameraController::Start() {
    if (auto* pc = engine::Engine::Get().FindObjectOfType<PlayerController>())
        playerTransform = &pc->gameObject();
}

void CameraController::Update() {
    GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance();
    if (!gm || gm->GameState() != GameState::Playing || !playerTransform) return;
    const Vec3 here = transform().position();
    const Vec3 target{playerTransform->transform().position().x + offset.x, here.y + offset.y,
                      here.z + offset.z};
    const Vec3 d = target - here;
    const float len = d.magnitude();
    // With the target 2 units away the camera covers 0.5, a quarter of the way; the first case
    // also avoids dividing by a zero length.
    transform().SetPosition(len <= kStep ? target : here + d * (kStep / len));
}

void CameraController::ShakeCamera() {
    StartCoroutine(Shake());
}

engine::Routine CameraController::Shake() {
    // Offsets are taken from this fixed point, so they don't add up from frame to frame.
    originalPos = transform().position();
    currentShakeDuration = shakeDuration;
    while (currentShakeDuration > 0) {
        // A point inside the unit sphere; only x and y move the 2D view.
        Vec3 r;
        do {
            r = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                 engine::Random::Range(-1.0f, 1.0f)};
        } while (r.sqrMagnitude() > 1);
        transform().SetPosition(
            {originalPos.x + r.x * shakeAmount, originalPos.y + r.y * shakeAmount, originalPos.z});
        // With the defaults, 0.1 falling at 0.3 a second shakes for about a third of a second.
        currentShakeDuration -= engine::Time::deltaTime() * decreaseFactor;
        co_await engine::NextFrame();
    }
}

}  // namespace ninja

/*
 * Plays out a soul's short life from Start: it creates the effect, begins the flight, then
 * schedules the points and its own removal.
 */
#include "games/kungfu/Soul.h"

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"
#include "games/kungfu/SoulPointDisplay.h"

namespace kungfu {

using engine::GameObject;
using engine::Vec3;

Soul::Soul() {
    ExposeOperation("AddSoulPoint", &Soul::AddSoulPoint);
}

void Soul::Start() {
    if (GameObject* o = GameObject::Find("TextSoulPoint"))
        _soulPointDisplay = o->GetComponent<SoulPointDisplay>();
    AllocateSoulFX();
    if (engine::Camera* cam = engine::Camera::main()) {
        // The bottom centre of the view, mirrored about y = 0: the top centre just inside the
        // edge, where the counter sits.
        const Vec3 here = transform().position();
        // A view bottom at y = -5 gives a target of -0.25 + 5 = 4.75; the depth passed is the
        // soul's distance from the camera.
        const Vec3 p = cam->ViewportToWorldPoint({0.5f, 0, here.z - cam->transform().position().z});
        engine::Tween::Move(&gameObject(), {p.x, -0.25f - p.y, -4}, kFlightSeconds);
    }
    // The points must land before the object goes: 0.3 s against a lifetime of 0.4 s.
    Invoke("AddSoulPoint", kAddDelay);
    engine::Destroy(&gameObject(), kLifetime);
}

void Soul::AddSoulPoint() {
    if (_soulPointDisplay) _soulPointDisplay->AddSouls(_soulPoint);
}

void Soul::AllocateSoulFX() {
    if (FX_Soul.empty()) return;
    if (GameObject* fx = engine::Instantiate(FX_Soul, transform().position()))
        engine::Destroy(fx, kFxLifetime);
}

}  // namespace kungfu

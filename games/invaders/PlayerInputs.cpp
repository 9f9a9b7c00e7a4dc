/*
 * Turns the keyboard axis or the first held touch into a sideways direction; y is zero in both,
 * and the movement speed is kept apart from it.
 */
#include "games/invaders/PlayerInputs.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Invaders {
using namespace engine;

Vec2 KeyboardInput::GetVelocity() { return {Input::GetAxisRaw("Horizontal"), 0}; }

TouchInput::TouchInput(GameObject* player, float moveSpeed)
    : m_MovementSpeed(moveSpeed), m_Player(player) {}

Vec2 TouchInput::GetVelocity() {
    if (Input::touchCount() < 1 || !m_Player) return {};
    const Touch t = Input::GetTouch(0);
    if (t.phase != TouchPhase::Stationary && t.phase != TouchPhase::Moved) return {};
    Camera* cam = Camera::main();
    if (!cam) return {};
    const Vec3 point = cam->ScreenToWorldPoint({t.position.x, t.position.y, 0});
    const Vec3 d = point - m_Player->transform().position();
    const float len = d.magnitude();
    if (len < 1e-6f) return {};
    // Height and depth lengthen d but are dropped from the result: d = (3, 0, -4) gives 0.6.
    return {d.x / len, 0};
}

}  // namespace Invaders

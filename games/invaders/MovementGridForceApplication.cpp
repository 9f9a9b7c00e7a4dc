#include "games/invaders/MovementGridForceApplication.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void MovementGridForceApplication::OnEnable() {
    const Vec3 p = transform().position();
    m_LastPosition = {p.x, p.y};
}

void MovementGridForceApplication::Update() {
    const float dt = Time::deltaTime();
    if (Time::timeScale() == 0 || dt <= 0) return;
    m_Time += dt;
    if (m_Time < UPDATE_INTERVAL) return;
    m_Time = 0;
    const Vec3 p = transform().position();
    const Vec2 at{p.x, p.y};
    // The displacement spans the whole interval but is divided by one frame: a strong tug.
    WarpingGrid::Instance()->ApplyDirectedForce(
        (at - m_LastPosition) / dt * VELOCITY_MULTI * forceMultiplier, at, radius);
    m_LastPosition = at;
}

}  // namespace Invaders

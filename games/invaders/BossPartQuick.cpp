#include "games/invaders/BossPartQuick.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace Invaders {
using namespace engine;

Vec2 BossPartQuick::MOVE_DIR_LOOKUP(MovementDirection d) {
    if (d == MovementDirection::Left) return {-1, 0};
    if (d == MovementDirection::Right) return {1, 0};
    return {};
}

void BossPartQuick::Awake() {
    BossPartImpl::Awake();
    m_Shoots = GetComponentsInChildren<ShootRequestable>();
    m_ShootOwners.clear();
    for (ShootRequestable* s : m_Shoots) m_ShootOwners.emplace_back(dynamic_cast<Component*>(s));
}

void BossPartQuick::Start() {
    BossPartImpl::Start();
    m_MoveDir = MOVE_DIR_LOOKUP(movementDirection);
}

void BossPartQuick::Update() {
    if (!m_ShouldUpdate || m_Shooting) return;
    const Vec2 d = m_MoveDir * (moveSpeed * Time::deltaTime());
    Vec3 p = transform().position() + Vec3(d.x, d.y, 0);
    const bool left = movementDirection == MovementDirection::Left;
    if (left && p.x < -WRAP_X) {
        p = {WRAP_X, p.y, 0};
        m_WrapAroundRequired = false;
    } else if (!left && p.x > WRAP_X) {
        p = {-WRAP_X, p.y, 0};
        m_WrapAroundRequired = false;
    }
    transform().SetPosition(p);
    const bool reached = left ? p.x <= xShootPosition : p.x >= xShootPosition;
    if (!m_WrapAroundRequired && reached) StartCoroutine(Shoot());
}

Routine BossPartQuick::Shoot() {
    m_Shooting = true;
    m_WrapAroundRequired = true;
    for (size_t i = 0; i < m_Shoots.size(); ++i)
        if (m_ShootOwners[i]) m_Shoots[i]->RequestShoot();
    co_await WaitForSeconds(delayBeforeMoving);
    m_Shooting = false;
}

}  // namespace Invaders

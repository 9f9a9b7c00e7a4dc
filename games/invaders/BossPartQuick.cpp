/*
 * Alternates between dashing and standing: Update moves the part through SidewaysDash until the
 * firing point is reported, then Shoot holds Update off through m_Shooting until its wait is over.
 */
#include "games/invaders/BossPartQuick.h"

namespace Invaders {
using namespace engine;

void BossPartQuick::Awake() {
    BossPartImpl::Awake();
    m_Shoots = GetComponentsInChildren<ShootRequestable>();
    m_ShootOwners.clear();
    for (ShootRequestable* s : m_Shoots) m_ShootOwners.emplace_back(dynamic_cast<Component*>(s));
}

void BossPartQuick::Start() {
    BossPartImpl::Start();
    // Looked up once, so a later change of movementDirection does not reach m_MoveDir.
    m_MoveDir = MOVE_DIR_LOOKUP(movementDirection);
}

void BossPartQuick::Update() {
    if (!m_ShouldUpdate || m_Shooting) return;
    const bool reached = SidewaysDash::Frame(transform(), movementDirection, m_MoveDir, moveSpeed,
                                             xShootPosition, m_WrapAroundRequired);
    // One volley a crossing: the wrap re-arms it.
    if (!m_WrapAroundRequired && reached) StartCoroutine(Shoot());
}

Routine BossPartQuick::Shoot() {
    m_Shooting = true;
    // Set along with the volley, so the part does not fire again at the same point when it moves
    // on.
    m_WrapAroundRequired = true;
    for (size_t i = 0; i < m_Shoots.size(); ++i)
        if (m_ShootOwners[i]) m_Shoots[i]->RequestShoot();
    co_await WaitForSeconds(delayBeforeMoving);
    m_Shooting = false;
}

}  // namespace Invaders

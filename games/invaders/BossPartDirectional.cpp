/*
 * Leaves the motion to CornerWalk, which is handed this part in each call, and supplies the firing
 * as a callback that asks the gun for shots.
 */
#include "games/invaders/BossPartDirectional.h"

#include "games/invaders/CornerWalk.h"

namespace Invaders {
using namespace engine;

void BossPartDirectional::Awake() {
    BossPartImpl::Awake();
    m_CurrentMoveIndex = 0;
    m_Shoot = GetComponentInChildren<ShootRequestable>();
    m_ShootOwner = dynamic_cast<Component*>(m_Shoot);
}

void BossPartDirectional::Start() {
    BossPartImpl::Start();
    CornerWalk::SetOff(*this);
}

void BossPartDirectional::Update() {
    CornerWalk::Frame(*this, minDistToTarget, [this] {
        if (!m_Shoot || !m_ShootOwner) return;
        // Shots come at every second corner.
        m_ProjCount = (m_ProjCount + 1) % 2;
        // The count starts at 0, so the first corner makes it 1 and stays silent, and the second
        // brings it back to 0 and fires.
        if (m_ProjCount == 0)
            for (int i = 0; i < numOfProjectilesToRequest; ++i) m_Shoot->RequestShoot();
    });
}

void BossPartDirectional::IncrementTarget() { CornerWalk::NextLeg(*this); }

}  // namespace Invaders

#include "games/invaders/BossPartDirectional.h"

#include "games/invaders/Extensions.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "games/invaders/YMovementOscillation.h"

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
    const Vec3 p = transform().position();
    m_CurrentTarget = Vec2{p.x, p.y} + Direction(0) * moveOffset;
    m_CurAngle = transform().eulerAngles();
}

Vec2 BossPartDirectional::Direction(int index) const {
    if (moveDirections.empty()) return {};
    return DirectionVector(moveDirections[static_cast<size_t>(index) % moveDirections.size()]);
}

void BossPartDirectional::Update() {
    if (!m_ShouldUpdate || moveDirections.empty()) return;
    const Vec3 p = transform().position();
    if (Vec2::Distance({p.x, p.y}, m_CurrentTarget) < minDistToTarget && !m_SeekingNewTarget) {
        m_ZRot += 90;
        if (m_ZRot > 359) m_ZRot = 0;
        const Vec3 e = transform().eulerAngles();
        transform().SetEulerAngles({e.x, e.y, m_ZRot});
        Invoke("IncrementTarget", pauseOnTargetReach, [this] { IncrementTarget(); });
        m_SeekingNewTarget = true;
        Turn(90);
        if (m_Shoot && m_ShootOwner) {
            // Shots come at every second corner.
            m_ProjCount = (m_ProjCount + 1) % 2;
            if (m_ProjCount == 0)
                for (int i = 0; i < numOfProjectilesToRequest; ++i) m_Shoot->RequestShoot();
        }
    }
    if (!m_SeekingNewTarget) {
        const Vec2 d = Direction(m_CurrentMoveIndex) * (moveSpeed * Time::deltaTime());
        transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
    }
}

void BossPartDirectional::IncrementTarget() {
    m_CurrentMoveIndex = (m_CurrentMoveIndex + 1) % static_cast<int>(moveDirections.size());
    const Vec3 p = transform().position();
    m_CurrentTarget = Vec2{p.x, p.y} + Direction(m_CurrentMoveIndex) * moveOffset;
    m_SeekingNewTarget = false;
}

void BossPartDirectional::Turn(float angle) {
    // A turn still running when the next corner comes is cut short, and none starts.
    if (m_Rotating) {
        StopCoroutine(m_Turn);
        m_Rotating = false;
        return;
    }
    m_Turn = StartCoroutine(
        Extensions::TurnAboutViewAxis(transform(), m_CurAngle, angle, rotateSpeed, m_Rotating));
}


}  // namespace Invaders

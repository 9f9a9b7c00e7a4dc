#include "games/invaders/DirectionalMovement.h"

#include "games/invaders/Extensions.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/YMovementOscillation.h"

namespace Invaders {
using namespace engine;

void DirectionalMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
    m_Shoot = GetComponentInChildren<ShootRequestable>();
    m_ShootOwner = dynamic_cast<Component*>(m_Shoot);
}

void DirectionalMovement::OnEnable() {
    m_ShouldUpdate = false;
    m_SeekingNewTarget = false;
}

Vec2 DirectionalMovement::Direction(int index) const {
    if (moveDirections.empty()) return {};
    return DirectionVector(moveDirections[static_cast<size_t>(index) % moveDirections.size()]);
}

void DirectionalMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    const Vec3 p = transform().position();
    m_StartPos = {p.x, p.y};
    m_CurrentMoveIndex = 0;
    m_CurrentTarget = m_StartPos + Direction(0) * moveOffset;
    m_CurAngle = transform().eulerAngles();
    EnemyMoveRegister::Ensure(*this);
}

void DirectionalMovement::Begin() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1, [this] {
        if (delayedStart > 0)
            Invoke("StartActions", delayedStart, [this] { StartActions(); });
        else
            StartActions();
    }));
}

void DirectionalMovement::Update() {
    if (!m_ShouldUpdate || moveDirections.empty()) return;
    const Vec3 p = transform().position();
    if (Vec2::Distance({p.x, p.y}, m_CurrentTarget) < m_MinDistToTarget && !m_SeekingNewTarget) {
        m_ZRot += 90;
        if (m_ZRot > 359) m_ZRot = 0;
        const Vec3 e = transform().eulerAngles();
        transform().SetEulerAngles({e.x, e.y, m_ZRot});
        Invoke("IncrementTarget", pauseOnTargetReach, [this] { IncrementTarget(); });
        m_SeekingNewTarget = true;
        Turn(90);
        if (m_Shoot && m_ShootOwner)
            for (int i = 0; i < numOfProjectilesToRequest; ++i) m_Shoot->RequestShoot();
    }
    if (!m_SeekingNewTarget) {
        const Vec2 d = Direction(m_CurrentMoveIndex) * (moveSpeed * Time::deltaTime());
        transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
    }
}

void DirectionalMovement::IncrementTarget() {
    m_CurrentMoveIndex = (m_CurrentMoveIndex + 1) % static_cast<int>(moveDirections.size());
    const Vec3 p = transform().position();
    m_CurrentTarget = Vec2{p.x, p.y} + Direction(m_CurrentMoveIndex) * moveOffset;
    m_SeekingNewTarget = false;
    const Vec3 v = ToViewport(p);
    if (v.x < -0.05f || v.x > 1.05f || v.y < -0.05f || v.y > 1.05f)
        ++m_OffscreenCount;
    else
        m_OffscreenCount = 0;
    if (m_OffscreenCount > MAX_OFFSCREEN) {
        transform().SetPosition({m_StartPos.x, m_StartPos.y, 0});
        m_OffscreenCount = 0;
    }
}

void DirectionalMovement::Turn(float angle) {
    if (m_Rotating) {
        StopCoroutine(m_Turn);
        m_Rotating = false;
        return;
    }
    m_Turn = StartCoroutine(
        Extensions::TurnAboutViewAxis(transform(), m_CurAngle, angle, rotateSpeed, m_Rotating));
}


}  // namespace Invaders

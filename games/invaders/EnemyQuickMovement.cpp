/*
 * Begin fades the enemy in and then enables the dash in Update. At the turn point control passes
 * to a chain: Turn, then FireAndTurnBack, then Turn the other way, whose callback clears
 * m_TurningAround and lets Update dash again. Pausing stops the dash but does not itself stop a
 * turn already under way.
 */
#include "games/invaders/EnemyQuickMovement.h"

#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/Extensions.h"

namespace Invaders {
using namespace engine;

void EnemyQuickMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
    m_Shoot = GetComponentInChildren<ShootRequestable>();
    // m_Shoot is a plain pointer, so the same object is also held as a Component reference, which
    // is tested before each request in case the gun has been destroyed.
    m_ShootOwner = dynamic_cast<Component*>(m_Shoot);
}

void EnemyQuickMovement::OnEnable() {
    m_MoveDir = SidewaysDash::Direction(movementDirection);
}

void EnemyQuickMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    // Picks up a movementDirection assigned between OnEnable and Start.
    m_MoveDir = SidewaysDash::Direction(movementDirection);
    m_CurAngle = transform().eulerAngles();
    EnemyMoveRegister::Ensure(*this);
}

void EnemyQuickMovement::Begin() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1,
                             [this] { m_ShouldUpdate = true; }));
}

void EnemyQuickMovement::Update() {
    if (!m_ShouldUpdate || m_TurningAround) return;
    const bool reached = SidewaysDash::Frame(transform(), movementDirection, m_MoveDir, moveSpeed,
                                             xTurnAroundPosition, m_WrapAroundRequired);
    // One turn a crossing, the wrap re-arms it; a heading other than Left or Right stands
    // still and never turns.
    if (!m_WrapAroundRequired && reached && m_MoveDir.x != 0) {
        // Set before the turn starts, so that the next Update neither moves the enemy nor begins a
        // second turn.
        m_TurningAround = true;
        const float angle = movementDirection == MovementDirection::Left ? 90.0f : -90.0f;
        Turn(angle, [this, angle] { StartCoroutine(FireAndTurnBack(angle)); });
    }
}

Routine EnemyQuickMovement::FireAndTurnBack(float angle) {
    // The enemy is still at the turn point when the dash resumes; without this flag it could turn
    // and fire there again.
    m_WrapAroundRequired = true;
    if (m_Shoot && m_ShootOwner) m_Shoot->RequestShoot();
    co_await WaitForSeconds(FIRE_PAUSE);
    Turn(-angle, [this] { m_TurningAround = false; });
}

void EnemyQuickMovement::Turn(float angle, std::function<void()> done) {
    Extensions::TurnOrCutShort(*this, m_Turn, m_CurAngle, angle, rotateSpeed, m_Rotating,
                               std::move(done));
}

}  // namespace Invaders

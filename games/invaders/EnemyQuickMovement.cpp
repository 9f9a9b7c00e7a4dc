#include "games/invaders/EnemyQuickMovement.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"

namespace Invaders {
using namespace engine;

namespace {
Vec2 QuickDirection(MovementDirection d) {
    if (d == MovementDirection::Left) return {-1, 0};
    if (d == MovementDirection::Right) return {1, 0};
    return {};
}
}  // namespace

void EnemyQuickMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
    m_Shoot = GetComponentInChildren<ShootRequestable>();
    m_ShootOwner = dynamic_cast<Component*>(m_Shoot);
}

void EnemyQuickMovement::OnEnable() {
    m_MoveDir = QuickDirection(movementDirection);
}

void EnemyQuickMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    m_MoveDir = QuickDirection(movementDirection);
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
    const bool reached = left ? p.x <= xTurnAroundPosition : p.x >= xTurnAroundPosition;
    if (!m_WrapAroundRequired && reached && m_MoveDir.x != 0) {
        m_TurningAround = true;
        const float angle = left ? 90.0f : -90.0f;
        Turn(angle, [this, angle] { StartCoroutine(FireAndTurnBack(angle)); });
    }
}

Routine EnemyQuickMovement::FireAndTurnBack(float angle) {
    m_WrapAroundRequired = true;
    if (m_Shoot && m_ShootOwner) m_Shoot->RequestShoot();
    co_await WaitForSeconds(FIRE_PAUSE);
    Turn(-angle, [this] { m_TurningAround = false; });
}

void EnemyQuickMovement::Turn(float angle, std::function<void()> done) {
    if (m_Rotating) {
        StopCoroutine(m_Turn);
        m_Rotating = false;
        return;
    }
    m_Turn = StartCoroutine(TurnRoutine(angle, std::move(done)));
}

Routine EnemyQuickMovement::TurnRoutine(float angle, std::function<void()> done) {
    m_Rotating = true;
    const float goal = m_CurAngle.z + angle;
    for (;;) {
        m_CurAngle.z = Mathf::MoveTowards(m_CurAngle.z, goal, rotateSpeed * Time::deltaTime());
        transform().SetEulerAngles(m_CurAngle);
        if (m_CurAngle.z == goal) break;
        co_await NextFrame();
    }
    m_Rotating = false;
    if (done) done();
}

}  // namespace Invaders

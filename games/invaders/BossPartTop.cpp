/*
 * Combines a straight flight in Update, a swinging rotation in a coroutine and the guns' own
 * firing, which DoActivation sets going together. Contact with a bounds collider swaps the heading
 * for the result of BounceOffWall. m_ShouldUpdate gates the flight alone.
 */
#include "games/invaders/BossPartTop.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "games/invaders/EnemyShoot.h"
#include "games/invaders/Projectile.h"
#include "games/invaders/WallBounce.h"

namespace Invaders {
using namespace engine;

void BossPartTop::Awake() {
    BossPartImpl::Awake();
    m_EnemyShoots.clear();
    for (EnemyShoot* s : GetComponentsInChildren<EnemyShoot>(true)) m_EnemyShoots.emplace_back(s);
}

void BossPartTop::Start() {
    for (auto& s : m_EnemyShoots)
        if (s) s->StopActivation();
    m_CurrentDirection = RandomFlightDirection(MIN_INITIAL_VECTOR_VALUE);
    BossPartImpl::Start();
}

void BossPartTop::DoActivation() {
    // Started here and not in ResumeAttack, so that a pause and resume cannot stack a second swing
    // on the first.
    StartCoroutine(Swing(360));
    for (auto& s : m_EnemyShoots)
        if (s) s->Begin();
    m_ShouldUpdate = true;
}

void BossPartTop::Update() {
    if (!m_ShouldUpdate) return;
    const Vec2 d = m_CurrentDirection * (moveSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
}

void BossPartTop::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag(Tags::BoundsCollider)) return;
    const Vec3 p = transform().position();
    m_CurrentDirection = BounceOffWall({p.x, p.y}, m_CurrentDirection, RAY_LENGTH, hitMask);
}

Routine BossPartTop::Swing(float degrees) {
    // Between 0 and `degrees` and back, for as long as the part lives.
    for (;;) {
        // Adding 1 and halving maps the sine to 0 to 1: with 360 degrees, a sine of 0 gives 180
        // and 0.5 gives 270.
        const float z = degrees * (std::sin(Time::time() * rotateSpeed) + 1) / 2;
        const Vec3 e = transform().eulerAngles();
        transform().SetEulerAngles({e.x, e.y, z});
        co_await NextFrame();
    }
}

}  // namespace Invaders

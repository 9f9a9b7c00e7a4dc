/*
 * Moves a formation as one body through a ring of four movement states. Awake collects the
 * receivers, Start builds the states and gives each receiver a SpriteFadeIn, Begin starts the
 * fades, and FixedUpdate waits for them to finish before it steps. One living member is the driver
 * whose transform decides when the state changes, and the group destroys itself once no member
 * lives.
 */
#include "games/invaders/VerticalGroupMovement.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "games/invaders/EnemyMoveReceiver.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/MovementStates.h"
#include "games/invaders/SpriteFadeIn.h"

namespace Invaders {
using namespace engine;

void VerticalGroupMovement::Awake() {
    for (EnemyMoveReceiver* r : GetComponentsInChildren<EnemyMoveReceiver>(true))
        m_EnemyMovement.emplace_back(r);
}

void VerticalGroupMovement::Start() {
    EnemyMoveRegister::Ensure(*this);
    if (m_EnemyMovement.empty()) return;
    GameObject* boundsObj = GameObject::FindWithTag(Tags::Bounds);
    ScreenBounds* bounds = boundsObj ? boundsObj->GetComponent<ScreenBounds>() : nullptr;
    // With moveDown off, the down states keep their places in the ring but get a zero drop.
    const Vec2 drop = moveDown ? Vec2{0, -DROP} : Vec2{0, 0};
    bool left;
    if (moveDirection == MovementDirection::Left) {
        left = true;
    } else if (moveDirection == MovementDirection::Right) {
        left = false;
    } else {
        Debug::Log(std::string("No move state created for direction: ") + ToString(moveDirection));
        return;
    }
    auto horizontal = [bounds](bool l) -> std::unique_ptr<MovementState> {
        if (l) return std::make_unique<MoveLeft>(bounds);
        return std::make_unique<MoveRight>(bounds);
    };
    m_MoveStates[0] = horizontal(left);
    m_MoveStates[1] = std::make_unique<MoveDown>(drop);
    m_MoveStates[2] = horizontal(!left);
    m_MoveStates[3] = std::make_unique<MoveDown>(drop);
    for (auto& r : m_EnemyMovement)
        if (r) m_FadeIns.emplace_back(r->gameObject().AddComponent<SpriteFadeIn>());
}

void VerticalGroupMovement::Begin() {
    for (auto& f : m_FadeIns)
        if (f) f->StartFadeIn(1);
}

void VerticalGroupMovement::FixedUpdate() {
    if (!m_ShouldUpdate) {
        // A direction without states never moves; a group without members is ready at once
        // and goes below.
        if (!m_MoveStates[0] && !m_EnemyMovement.empty()) return;
        // A member destroyed during its fade no longer counts, so it cannot hold the others back.
        bool all = true;
        for (auto& f : m_FadeIns)
            if (f && !f->finished()) all = false;
        if (all) {
            m_ShouldUpdate = true;
            if (!m_EnemyMovement.empty() && m_EnemyMovement.front())
                m_MoveStates[0]->Enter(m_EnemyMovement.front()->transform());
        }
        return;
    }
    if (m_Paused) return;
    // A destroyed driver reads as null, and the first surviving member takes over.
    if (!m_AliveEnemy) {
        for (auto& r : m_EnemyMovement)
            if (r) {
                m_AliveEnemy = r;
                break;
            }
    }
    // A group without members becomes ready on its first call and ends here on the next one that
    // is not paused.
    if (!m_AliveEnemy) {
        Destroy(&gameObject());
        return;
    }
    // At most one step is taken per call. With a fixed delta of 0.004 the third call reaches
    // 0.012, steps, and carries 0.002 over.
    m_Accumulation += Time::fixedDeltaTime();
    if (m_Accumulation < TARGET_FRAME) return;
    MovementState& s = *m_MoveStates[m_CurrentIndex];
    const Vec2 step = s.NextMove() * moveSpeed;
    for (auto& r : m_EnemyMovement)
        if (r) r->DoMove(step);
    Transform& driver = m_AliveEnemy->transform();
    if (s.CompletedMove(driver)) {
        // Index 3 leads back to 0. The new state is entered with the driver's position after the
        // step.
        m_CurrentIndex = (m_CurrentIndex + 1) % 4;
        m_MoveStates[m_CurrentIndex]->Enter(driver);
    }
    m_Accumulation -= TARGET_FRAME;
}

}  // namespace Invaders

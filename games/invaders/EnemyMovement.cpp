/*
 * Start builds a ring of four movement states, and Begin runs the entry fade, whose callback lets
 * FixedUpdate start walking. Each step asks the current state for a move, scales it by moveSpeed
 * and, once the state reports completion, enters the next one. Pause and Resume only switch the
 * stepping, so the place in the ring is kept.
 */
#include "games/invaders/EnemyMovement.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/MovementStates.h"

namespace Invaders {
using namespace engine;

void EnemyMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
}

void EnemyMovement::Start() {
    EnemyMoveRegister::Ensure(*this);
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    GameObject* boundsObj = GameObject::FindWithTag(Tags::Bounds);
    ScreenBounds* bounds = boundsObj ? boundsObj->GetComponent<ScreenBounds>() : nullptr;
    auto horizontal = [bounds](bool left) -> std::unique_ptr<MovementState> {
        if (left) return std::make_unique<MoveLeft>(bounds);
        return std::make_unique<MoveRight>(bounds);
    };
    const bool left = initialMoveDir == MovementDirection::Left;
    m_MoveStates[0] = horizontal(left);
    m_MoveStates[1] = std::make_unique<MoveDown>(Vec2{0, -DROP});
    // The third state is the opposite of the first, so a start to the left gives left, down,
    // right, down.
    m_MoveStates[2] = horizontal(!left);
    m_MoveStates[3] = std::make_unique<MoveDown>(Vec2{0, -DROP});
    m_CurrentIndex = 0;
    m_MoveStates[0]->Enter(transform());
}

void EnemyMovement::Begin() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1,
                             [this] { m_ShouldUpdate = true; }));
}

void EnemyMovement::FixedUpdate() {
    // Returning before time is added means a pause builds up no backlog of steps. The second test
    // covers a Resume that comes before Start has built the states.
    if (!m_ShouldUpdate || !m_MoveStates[0]) return;
    m_Accumulation += Time::fixedDeltaTime();
    if (m_Accumulation < TARGET_FRAME) return;
    MovementState& s = *m_MoveStates[m_CurrentIndex];
    const Vec2 step = s.NextMove() * moveSpeed;
    transform().SetPosition(transform().position() + Vec3(step.x, step.y, 0));
    if (s.CompletedMove(transform())) {
        m_CurrentIndex = (m_CurrentIndex + 1) % 4;
        m_MoveStates[m_CurrentIndex]->Enter(transform());
    }
    // The remainder is carried over: with ticks of 0.004 the third reaches 0.012, one step is
    // taken and 0.002 stays.
    m_Accumulation -= TARGET_FRAME;
}

}  // namespace Invaders

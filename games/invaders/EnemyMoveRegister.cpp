/*
 * Awake fetches the mover once, so OnEnable and OnDisable add and remove the same pointer; Ensure
 * looks for an existing register first, which keeps repeated calls from adding a second.
 */
#include "games/invaders/EnemyMoveRegister.h"

#include "engine/GameObject.h"
#include "games/invaders/GameManager.h"

namespace Invaders {

void EnemyMoveRegister::Awake() { m_Move = GetComponent<EnemyMove>(); }

void EnemyMoveRegister::OnEnable() {
    if (m_Move) GameManager::EnemyMoves.Add(m_Move);
}

void EnemyMoveRegister::OnDisable() {
    if (m_Move) GameManager::EnemyMoves.Remove(m_Move);
}

void EnemyMoveRegister::Ensure(engine::Component& owner) {
    if (!owner.GetComponent<EnemyMoveRegister>())
        owner.gameObject().AddComponent<EnemyMoveRegister>();
}

}  // namespace Invaders

/*
 * Creates round templates one at a time under its own transform, until the index wraps to the
 * first.
 */
#include "games/invaders/RoundManager.h"

#include "engine/Engine.h"

namespace Invaders {

void RoundManager::Begin() {
    if (roundPrefabs.empty()) return;
    m_RoundIndex = 0;
    engine::Instantiate(roundPrefabs[0], {}, {}, &transform());
}

void RoundManager::BeginNextRound() {
    if (m_Complete || roundPrefabs.empty()) return;
    // With 3 templates the index runs 0, 1, 2, then 3 % 3 = 0, which marks completion and creates
    // nothing.
    m_RoundIndex = (m_RoundIndex + 1) % static_cast<int>(roundPrefabs.size());
    m_Complete = m_RoundIndex == 0;
    if (!m_Complete) engine::Instantiate(roundPrefabs[m_RoundIndex], {}, {}, &transform());
}

}  // namespace Invaders

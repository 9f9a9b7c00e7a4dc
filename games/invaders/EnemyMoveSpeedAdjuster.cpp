/*
 * Awake gathers the adjustable movers and shooters below the round, and each onEnemyRemoved event
 * lowers a count kept here, starting from the round's maxEnemies. SpeedUp then steps every
 * surviving member and raises the music's pitch.
 */
#include "games/invaders/EnemyMoveSpeedAdjuster.h"

#include "engine/Engine.h"
#include "games/invaders/BGMAudioPlayer.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/Round.h"

namespace Invaders {
using namespace engine;

void EnemyMoveSpeedAdjuster::Awake() {
    m_BGMAudioPlayer = Engine::Get().FindObjectOfType<BGMAudioPlayer>();
    m_AdjustableMoveSpeeds = GetComponentsInChildren<AdjustableMoveSpeed>(true);
    m_AdjustableShootSpeeds = GetComponentsInChildren<AdjustableShootSpeed>(true);
    // Kept alongside so that destroyed members are skipped.
    for (auto* m : m_AdjustableMoveSpeeds) m_Owners.emplace_back(dynamic_cast<Component*>(m));
    // Shooters follow the movers in m_Owners, so shooter i is guarded by entry nMove + i: with 3
    // movers, the first shooter is entry 3. SpeedUp depends on this order.
    for (auto* s : m_AdjustableShootSpeeds) m_Owners.emplace_back(dynamic_cast<Component*>(s));
    m_Round = GetComponent<Round>();
}

void EnemyMoveSpeedAdjuster::Start() {
    m_MaxEnemies = m_EnemyCount = m_Round ? static_cast<float>(m_Round->maxEnemies()) : 0;
}

void EnemyMoveSpeedAdjuster::OnEnable() {
    if (m_Round) m_Subscription = m_Round->onEnemyRemoved.Subscribe(this, &EnemyMoveSpeedAdjuster::OnEnemyRemoved);
}

void EnemyMoveSpeedAdjuster::OnDisable() { m_Subscription.Disconnect(); }

void EnemyMoveSpeedAdjuster::OnEnemyRemoved() {
    m_EnemyCount -= 1;
    if (m_EnemyCount == 0) return;
    if (m_EnemyCount == 1) {
        SpeedUp();
        return;
    }
    // With 36 enemies and a limit of 20, 8 left is 22.2 percent and does nothing, while 7 left is
    // 19.4 and speeds up. The limit then becomes 0, which no positive count can reach.
    if (m_MaxEnemies > 0 && m_EnemyCount / m_MaxEnemies * 100 <= enemeisRemainingPercentInc) {
        SpeedUp();
        enemeisRemainingPercentInc = 0;
    }
}

void EnemyMoveSpeedAdjuster::SpeedUp() {
    ++m_SpeedUps;
    const size_t nMove = m_AdjustableMoveSpeeds.size();
    for (size_t i = 0; i < nMove; ++i)
        if (m_Owners[i]) m_AdjustableMoveSpeeds[i]->IncrementSpeed();
    for (size_t i = 0; i < m_AdjustableShootSpeeds.size(); ++i)
        if (m_Owners[nMove + i]) m_AdjustableShootSpeeds[i]->IncrementSpeed();
    if (m_BGMAudioPlayer) m_BGMAudioPlayer->IncreasePitch(bgmPitchIncreaseOnRoundOver);
}

}  // namespace Invaders

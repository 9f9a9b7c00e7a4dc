/*
 * Clears stragglers near the end of a wave. Each round start swaps in that wave's enemy list,
 * which Sweep checks every few seconds; once few enemies remain, it notes those off screen and
 * starts SecondLook, which kills the ones still outside after a delay. The two routines take turns
 * through m_EnemyChecks: Sweep waits until SecondLook has emptied it.
 */
#include "games/invaders/RoundProgressHelper.h"

#include <cmath>

#include "engine/GameObject.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/InvadersView.h"
#include "games/invaders/Round.h"

namespace Invaders {
using namespace engine;

void RoundProgressHelper::OnEnable() {
    if (gameManager)
        m_Subscription = gameManager->onRoundStart.Subscribe(this, &RoundProgressHelper::GetRoundEnemies);
}

void RoundProgressHelper::OnDisable() { m_Subscription.Disconnect(); }

void RoundProgressHelper::Start() { StartCoroutine(Sweep()); }

void RoundProgressHelper::GetRoundEnemies() {
    Round* round = gameManager ? gameManager->currentRound() : nullptr;
    if (round && round->roundType == RoundType::Wave) {
        // The list is shared with the round, so entries erased here vanish there too.
        m_RoundEnemies = round->enemies;
    } else {
        m_RoundEnemies = std::make_shared<EnemyList>();
    }
    // Fixed at round start, because the list shrinks as enemies die.
    m_MaxRoundEnemies = static_cast<int>(m_RoundEnemies->size());
    m_NewRound = true;
}

bool RoundProgressHelper::OffScreen(EnemyHealth* e) {
    // The visible area runs from 0 to 1 on both viewport axes.
    const Vec3 v = ToViewport(e->transform().position());
    return v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
}

Routine RoundProgressHelper::Sweep() {
    for (;;) {
        while (m_RoundEnemies->empty()) co_await NextFrame();
        EnemyList& list = *m_RoundEnemies;
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
            if (!list[i]) list.erase(list.begin() + i);
        // The sweep acts only at or below this number: 12 enemies give 3.6, floored to 3.
        const int limit = static_cast<int>(std::floor(ENEMY_PERCENT * m_MaxRoundEnemies));
        if (limit >= static_cast<int>(list.size())) {
            for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
                if (list[i] && OffScreen(list[i])) m_EnemyChecks.push_back(list[i]);
            if (!m_EnemyChecks.empty()) {
                // Cleared before the wait, so finding it set afterwards means a round began
                // meanwhile and the noted enemies are out of date.
                m_NewRound = false;
                StartCoroutine(SecondLook());
                while (!m_EnemyChecks.empty()) co_await NextFrame();
            }
        }
        co_await WaitForSeconds(WAIT_TIME);
    }
}

Routine RoundProgressHelper::SecondLook() {
    co_await WaitForSeconds(CHECK_WAIT_TIME);
    if (m_NewRound) {
        m_EnemyChecks.clear();
        co_return;
    }
    EnemyList checks = m_EnemyChecks;
    for (int i = static_cast<int>(checks.size()) - 1; i >= 0; --i) {
        EnemyHealth* e = checks[i].get();
        // An enemy that has died or come back into view during the wait is left alone.
        if (!e || !OffScreen(e)) continue;
        std::erase_if(*m_RoundEnemies, [e](const Ref<EnemyHealth>& r) { return r.get() == e; });
        e->Kill(false);
    }
    // Emptying this lets Sweep go on.
    m_EnemyChecks.clear();
}

}  // namespace Invaders
